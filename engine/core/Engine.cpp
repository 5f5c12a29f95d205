/*
 * Builds an engine's parts and modules, drives its frames and takes it down again. Modules come
 * from one fixed table: some slots have their own maker, the rest are filled from process-wide
 * registries that the constructor reads once, so a factory registered later reaches only engines
 * made afterwards. A single current-engine pointer is shared by all engines; construction,
 * stepping and destruction each switch it, and the latter two put a pointer back when done. Each
 * frame moves the clock first, then runs fixed steps, updates, rendering and the delayed destroys.
 * Game objects are owned here in an unordered store, where each object remembers its own index.
 */
#include "engine/core/Engine.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Invoker.h"
#include "engine/core/LifeCycle.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputModule.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/GameServicesClient.h"
#include "engine/ui/GuiModule.h"
#include "engine/ui/UiModule.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <stdexcept>

namespace engine {

SceneHost& Engine::Host() {
    return *scenes_;
}

namespace {
template <class M>
std::unique_ptr<EngineModule> Make(Engine& engine) {
    return std::make_unique<M>(engine);
}

// CursorModule is built without an engine, so Make cannot create it; this gives it the signature
// the table needs.
std::unique_ptr<EngineModule> MakeCursor(Engine&) {
    return std::make_unique<CursorModule>();
}

/// One place of the module order: the platform's own modules are made here; a slot without a
/// maker is filled by others (the program's modules, or an optional module once provided).
struct ModulePlace {
    std::string_view name;
    std::unique_ptr<EngineModule> (*make)(Engine&);
};

// The module order, each slot after what it needs (the reasons are in Engine.h).
constexpr ModulePlace kModuleOrder[] = {
    {Engine::kGameModules, nullptr},
    {"events", nullptr},
    {"input", &Make<InputModule>},
    {"cursor", &MakeCursor},
    {"gameservices", &Make<GameServicesClient>},
    {"audio", &Make<AudioMixer>},
    {"physics", &Make<PhysicsWorld>},
    {"navigation", &Make<NavigationWorld>},
    {"animation", &Make<AnimationSystem>},
    {"render", &Make<RenderWorld>},
    {"gui", &Make<GuiModule>},
    {"ui", &Make<UiModule>},
    {"window", nullptr},
};

/// The factories given to the optional slots, by slot.
std::map<std::string, Engine::ModuleFactory, std::less<>>& ProvidedModules() {
    // Built on the first call, so registering from another source's static initialiser works
    // whichever source is initialised first.
    static std::map<std::string, Engine::ModuleFactory, std::less<>> provided;
    return provided;
}

/// The program's own modules, in the order they were added.
std::vector<std::pair<std::string, Engine::ModuleFactory>>& GameModules() {
    static std::vector<std::pair<std::string, Engine::ModuleFactory>> modules;
    return modules;
}
} // namespace

size_t Engine::NextModuleSlot() {
    // Shared by all engines of the process: numbers run 0, 1, 2 and are not handed out twice, even
    // to two threads asking at once.
    static std::atomic<size_t> next{0};
    return next++;
}

std::vector<std::string_view> Engine::ModuleOrder() {
    std::vector<std::string_view> names;
    for (const ModulePlace& place : kModuleOrder)
        names.push_back(place.name);
    return names;
}

bool Engine::ProvideModule(std::string_view slot, ModuleFactory factory) {
    for (const ModulePlace& place : kModuleOrder) {
        if (place.name != slot)
            continue;
        // The game slot also has no maker, so it must be refused by name. "window" and "events"
        // are accepted, while "audio" has a maker and ends in the error below.
        if (place.make || place.name == kGameModules)
            break;
        // Providing the same slot again replaces the earlier factory.
        ProvidedModules()[std::string(slot)] = std::move(factory);
        return true;
    }
    Log::Error("[Engine] '{}' is not an optional module slot; nothing was provided", slot);
    return false;
}

void Engine::AddGameModule(std::string name, ModuleFactory factory) {
    auto& modules = GameModules();
    // A name added again keeps its place in the order and only swaps its factory, so each name
    // yields one module.
    auto known = std::find_if(modules.begin(), modules.end(), [&](const auto& m) { return m.first == name; });
    if (known != modules.end())
        known->second = std::move(factory);
    else
        modules.emplace_back(std::move(name), std::move(factory));
}

namespace {
std::map<std::string, std::function<void()>>& ProcessResets() {
    static std::map<std::string, std::function<void()>> resets;
    return resets;
}
} // namespace

bool Engine::RegisterProcessReset(std::string name, std::function<void()> reset) {
    // The map is keyed by name: a second reset under the same name replaces the first, and resets
    // run in name order, not in the order of registration.
    ProcessResets()[std::move(name)] = std::move(reset);
    return true;
}

void Engine::ResetProcessState() {
    // The game's stores first: stopping their writers may still touch the platform's folders.
    for (auto& [name, reset] : ProcessResets())
        reset();
    Preferences::ResetForTests();
    Platform::ResetForTests();
    Random::ResetThreadGenerator();
}

// The engine, its random generator and its clock switch together, so static access to each agrees.
// The latter two are pointers into the engine, so they must be switched away before it is gone;
// null clears all three.
void Engine::MakeCurrent(Engine* engine) {
    current_ = engine;
    Random::MakeCurrent(engine ? engine->random_.get() : nullptr);
    Time::MakeCurrent(engine ? &engine->time_ : nullptr);
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    previous_ = current_;
    // Must exist before MakeCurrent, which hands out its pointer.
    random_ = std::make_unique<Random>(config_.seed);
    MakeCurrent(this);
    time_.frameStep = config_.frameStep > 0 ? config_.frameStep : 1.0 / 60.0;
    life_ = std::make_unique<LifeCycle>();
    invoker_ = std::make_unique<Invoker>();
    routines_ = std::make_unique<RoutineScheduler>();
    assets_ = std::make_unique<AssetCache>(config_.dataPath);
    scenes_ = std::make_unique<SceneManagerState>(*this);
    if (Files::Exists(config_.dataPath + "/build.json"))
        scenes_->Build().Load(config_.dataPath);
    auto add = [this](std::unique_ptr<EngineModule> module) {
        // A factory may return null, which leaves its slot empty in this engine.
        if (module)
            modules_.push_back(std::move(module));
    };
    for (const ModulePlace& place : kModuleOrder) {
        if (place.make) {
            add(place.make(*this));
        } else if (place.name == kGameModules) {
            for (auto& [name, factory] : GameModules())
                add(factory(*this));
        } else if (auto provided = ProvidedModules().find(place.name); provided != ProvidedModules().end()) {
            add(provided->second(*this));
        }
    }
    modulesReady_ = true;
}

namespace {
// What engines that ended with the process keep: never freed, and reachable from here so that a
// leak check at the exit finds nothing lost.
struct KeptParts {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::unique_ptr<LifeCycle> life;
    std::unique_ptr<Invoker> invoker;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<SceneManagerState> scenes;
    std::unique_ptr<AssetCache> assets;
    std::vector<std::unique_ptr<EngineModule>> modules;
};
// The vector itself is allocated and not freed, so no static destructor runs over the kept parts
// at exit.
std::vector<KeptParts*>& KeptUntilTheProcessEnds() {
    static auto* kept = new std::vector<KeptParts*>();
    return *kept;
}
} // namespace

void Engine::EndKeepingEverything() {
    scenes_->EndWithTheProcess();
    std::vector<Ref<GameObject>> left; // objects no scene lists
    // Only roots are gathered, since EndTrees takes whole trees; those already being destroyed are
    // skipped.
    for (auto& owned : objects_)
        if (!owned->transform()->parent() && !owned->destroying_)
            left.emplace_back(owned.get());
    life_->EndTrees(left);
    modulesReady_ = false;
    moduleCache_.clear();
    // Moving the owners out leaves these members empty, so the destructor that called this frees
    // none of them. The initialisers follow the field order of KeptParts.
    auto* kept = new KeptParts{std::move(objects_), std::move(life_),   std::move(invoker_), std::move(routines_),
                               std::move(scenes_),  std::move(assets_), std::move(modules_)};
    KeptUntilTheProcessEnds().push_back(kept);
}

Engine::~Engine() {
    // OnDestroy handlers reach this engine even when another one is current.
    Engine* outer = current_;
    MakeCurrent(this);
    if (endsWithTheProcess_) {
        EndKeepingEverything();
        // If this engine was the current one, the engine that was current at its construction
        // returns; otherwise whichever was current stays so.
        MakeCurrent(outer == this ? previous_ : outer);
        return;
    }
    scenes_->UnloadAll();
    // An object no scene lists still gets its OnDestroy (singletons must not outlive the engine).
    std::vector<Ref<GameObject>> left;
    // Collected first and destroyed afterwards, because destroying changes objects_. Each Ref is
    // tested before use, as destroying one root may take another with it.
    for (auto& owned : objects_)
        if (!owned->transform()->parent())
            left.emplace_back(owned.get());
    for (auto& ref : left)
        if (ref)
            life_->DestroyNow(ref.Get());
    life_->DestroyAll();
    // Objects go before the modules, and modules before the scenes and assets, so each is freed
    // while what is listed after it still stands.
    objects_.clear();
    modulesReady_ = false;
    moduleCache_.clear();
    modules_.clear();
    routines_.reset();
    scenes_.reset();
    assets_.reset();
    MakeCurrent(outer == this ? previous_ : outer);
}

Engine& Engine::Current() {
    if (!current_)
        throw std::logic_error("no engine is running");
    return *current_;
}

GameObject* Engine::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    // The index the object is about to get; Release relies on objects_[storeSlot_] being the
    // object itself.
    raw->storeSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    return raw;
}

std::unique_ptr<GameObject> Engine::Release(GameObject* object) {
    const size_t slot = object->storeSlot_;
    // Comparing the pointer as well as the range turns away an object held by another engine's
    // store, whose slot may be a valid index here.
    if (slot >= objects_.size() || objects_[slot].get() != object)
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    // The last object fills the gap, so release takes constant time but does not keep the order.
    // With five objects, releasing slot 1 moves the one at 4 to 1. When the object is itself last,
    // its place is already empty and writing its slot would dereference null.
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->storeSlot_ = slot;
    }
    objects_.pop_back();
    owned->storeSlot_ = GameObject::kNoSlot;
    // Objects freed in the order they were made (a scene unloading) each move the last one into
    // their place: its slot is fetched now, the next release writes it.
    if (!objects_.empty())
        __builtin_prefetch(&objects_.back()->storeSlot_, 1);
    return owned;
}

void Engine::AdvanceClock() {
    TimeState& c = time_;
    c.frameCount++;
    c.unscaledDeltaTime = c.frameStep;
    c.deltaTime = c.frameStep * c.timeScale;
    // The first frame has no history and takes its delta as it is. Later ones keep four fifths of
    // the old value: 0.02 followed by a delta of 0.01 gives 0.018.
    c.smoothDeltaTime = c.frameCount == 1 ? c.deltaTime : c.smoothDeltaTime * 0.8 + c.deltaTime * 0.2;
    c.time += c.deltaTime;
    c.unscaledTime += c.unscaledDeltaTime;
    // Real time ignores timeScale; the pending part is cleared so that it counts once.
    c.realTime += c.frameStep + pendingRealTime_;
    pendingRealTime_ = 0;
}

void Engine::RunFixedSteps() {
    TimeState& c = time_;
    // Never more than a few steps a frame, so a long pause cannot stall the loop.
    int steps = 0;
    // The small margin keeps rounding from delaying a step that is due exactly now. With a fixed
    // step of 0.02 and frames of 1/60, frame 1 runs none, frame 2 one, and at frame 6 both clocks
    // meet at 0.1.
    while (c.fixedTime + c.fixedStep <= c.time + 1e-9 && steps < 8) {
        c.fixedTime += c.fixedStep;
        c.inFixedStep = true;
        life_->RunTick(LifeCycle::FixedUpdateTick);
        for (auto& m : modules_)
            m->FixedStep(static_cast<float>(c.fixedStep));
        routines_->Run(RoutineScheduler::Phase::Fixed);
        c.inFixedStep = false;
        ++steps;
    }
    // With 1 second due at steps of 0.02, eight steps cover 0.16 and the other 0.84 is skipped,
    // not carried into later frames.
    if (steps == 8 && c.fixedTime + c.fixedStep <= c.time)
        c.fixedTime = c.time; // drop the backlog
}

void Engine::Step() {
    // Restored at the end, so one engine can be stepped from inside another's frame.
    Engine* saved = current_;
    MakeCurrent(this);
    AdvanceClock();
    for (auto& m : modules_) // 1
        m->PollInput();
    RunFixedSteps();    // 2
    life_->RunStarts(); // 3
    life_->RunTick(LifeCycle::UpdateTick);
    invoker_->RunDue(time_.time);                   // 4
    routines_->Run(RoutineScheduler::Phase::Frame); // 5
    life_->RunTick(LifeCycle::LateUpdateTick);      // 6
    for (auto& m : modules_)                        // 7
        m->Render();
    routines_->Run(RoutineScheduler::Phase::EndOfFrame); // 8
    // Comes after the end-of-frame routines, which can therefore still use objects whose
    // destruction was queued during the frame.
    life_->FlushDestroys();                              // 9
    scenes_->EndOfFrame();
    assets_->EndOfFrame();
    for (auto& m : modules_)
        m->EndFrame();
    MakeCurrent(saved);
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        Step();
}

void Engine::RunSeconds(double seconds) {
    // Counted in unscaled time, so a timeScale of 0 still ends the loop. The margin absorbs
    // rounding: ten steps of 0.1 add up to slightly less than 1.0 and would otherwise cost an
    // eleventh frame.
    double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end)
        Step();
}

bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate())
            return true;
        Step();
    }
    // Checked once more after the last frame: with maxFrames 3 there are at most three steps and
    // four checks, and with 0 one check and no step.
    return predicate();
}

} // namespace engine
