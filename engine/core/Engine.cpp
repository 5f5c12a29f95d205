#include "engine/core/Engine.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Invoker.h"
#include "engine/core/LifeCycle.h"
#include "engine/base/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/math/Random.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"

#include <atomic>
#include <map>
#include <stdexcept>

namespace engine {

SceneHost& Engine::Host() {
    return *scenes_;
}

namespace {
thread_local Engine* current = nullptr;

std::map<std::string, Engine::ModuleFactory>& ModuleFactories() {
    static std::map<std::string, Engine::ModuleFactory> factories;
    return factories;
}
} // namespace

size_t Engine::NextModuleSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

bool Engine::RegisterModule(std::string name, ModuleFactory factory) {
    ModuleFactories()[std::move(name)] = std::move(factory);
    return true;
}

namespace {
std::map<std::string, std::function<void()>>& ProcessResets() {
    static std::map<std::string, std::function<void()>> resets;
    return resets;
}
} // namespace

bool Engine::RegisterProcessReset(std::string name, std::function<void()> reset) {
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

void Engine::MakeCurrent(Engine* engine) {
    current = engine;
    Random::MakeCurrent(engine ? engine->random_.get() : nullptr);
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    previous_ = current;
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
    for (auto& [name, factory] : ModuleFactories())
        if (auto module = factory(*this))
            modules_.push_back(std::move(module));
    modulesReady_ = true;
}

Engine::~Engine() {
    // OnDestroy handlers reach this engine even when another one is current.
    Engine* outer = current;
    MakeCurrent(this);
    scenes_->UnloadAll();
    // An object no scene lists still gets its OnDestroy (singletons must not outlive the engine).
    std::vector<Ref<GameObject>> left;
    for (auto& owned : objects_)
        if (!owned->transform()->parent())
            left.emplace_back(owned.get());
    for (auto& ref : left)
        if (ref)
            life_->DestroyNow(ref.Get());
    life_->DestroyAll();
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
    if (!current)
        throw std::logic_error("no engine is running");
    return *current;
}

Engine* Engine::TryCurrent() {
    return current;
}

GameObject* Engine::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->storeSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    return raw;
}

std::unique_ptr<GameObject> Engine::Release(GameObject* object) {
    const size_t slot = object->storeSlot_;
    if (slot >= objects_.size() || objects_[slot].get() != object)
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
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
    c.smoothDeltaTime = c.frameCount == 1 ? c.deltaTime : c.smoothDeltaTime * 0.8 + c.deltaTime * 0.2;
    c.time += c.deltaTime;
    c.unscaledTime += c.unscaledDeltaTime;
    c.realTime += c.frameStep + pendingRealTime_;
    pendingRealTime_ = 0;
}

void Engine::RunFixedSteps() {
    TimeState& c = time_;
    // Never more than a few steps a frame, so a long pause cannot stall the loop.
    int steps = 0;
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
    if (steps == 8 && c.fixedTime + c.fixedStep <= c.time)
        c.fixedTime = c.time; // drop the backlog
}

void Engine::Step() {
    Engine* saved = current;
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
    return predicate();
}

} // namespace engine
