#pragma once
// One running world: the object store, the clock, the scheduler of delayed calls and routines,
// the scene manager, the asset cache and the modules (physics, audio, input ...).
//
// Frame order (Engine::Step):
//   1. Input poll (modules' PollInput).
//   2. Fixed steps, as many as are due: FixedUpdate, modules' FixedStep (physics), routines
//      waiting for the physics step.
//   3. Start for components enabled since last frame, then Update.
//   4. Delayed calls that are due (scaled time), in due order.
//   5. Routines: next-frame waits, scaled and real-time waits, wait-until/while conditions,
//      asynchronous operations.
//   6. LateUpdate.
//   7. Render/record pass (modules' Render).
//   8. End-of-frame routines.
//   9. Destroys requested this frame take effect; delayed destroys that are due; scene loads
//      advance, activate and unload; modules' EndFrame.
//
// Module order: an engine makes its modules from one list (kModuleOrder in Engine.cpp), and each
// call to the modules above (PollInput, FixedStep, Render, EndFrame) and each scene notice
// (OnSceneLoaded, OnSceneUnloading) visits them in that order. Each slot comes after what it needs:
//    1. game          the program's own modules (AddGameModule), in the order it added them: the
//                     program sees each frame and each scene notice before the platform does
//    2. events        optional (ProvideModule; the window's, once a window is asked for): queues
//                     the window's input events, so "input" applies them in the same frame
//    3. input         InputModule: applies this frame's events (or the input script); every module
//                     and script after it reads this frame's input
//    4. cursor        CursorModule: the pointer's lock and visibility, which the input just applied
//                     may ask to change
//    5. gameservices  GameServicesClient: answers due this frame reach their callers before the
//                     scripts' Update, which may act on them
//    6. audio         AudioMixer: advances the playing sources by the frame's time before the
//                     scripts ask which still play; finishes clip loads at the frame's end
//    7. physics       PhysicsWorld: the fixed steps; an unloading scene's colliders leave the world
//                     before the modules after it hear of the unload
//    8. navigation    NavigationWorld: a loaded scene's mesh, once the scene's colliders stand
//    9. animation     AnimationSystem: samples the animators, so the render pass sees this frame's
//                     poses
//   10. render        RenderWorld: the world's visibility and effects, from the sampled poses
//   11. gui           GuiModule: the immediate-mode overlay, recorded over the world's pass
//   12. ui            UiModule: lays out and records the canvases after the world's render pass;
//                     its pointer events read the input applied above
//   13. window        optional (ProvideModule): last, it draws what render, gui and ui recorded
// An optional slot nobody provided makes nothing. tests/engine/core/ModuleOrderTest.cpp shows the
// order's consequences (input applied before what reads it, the window drawing this frame's pass).

#include "engine/core/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Component;
class Object;
class Scene;
class SceneManagerState;
class SceneHost;
class AssetCache;
class Invoker;
class RoutineScheduler;
class LifeCycle;
class Random;

struct EngineConfig {
    double frameStep = 1.0 / 60.0;
    /// The data folder (scenes, assets, build list).
    std::string dataPath = "data";
    /// Seed of the engine's random generator.
    uint32_t seed = 1;
    /// Whether the program was asked to stop: asked between the steps of long work inside one
    /// frame (building a scene's objects, waking them, putting their colliders in the physics
    /// world), which then ends early so that the frame returns and the program can stop. Unset:
    /// never asked.
    std::function<bool()> stopRequested;
};

/// A platform service stepped by the engine, made by every engine in the module order above.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void PollInput() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    /// Unloads every scene and frees every object, each object's handlers run as at an unload;
    /// after EndWithTheProcess, only the OnDestroy handlers run and nothing is freed.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this thread's world; there is one at a time.
    static Engine& Current();
    /// Inline: the per-frame lookups of the running engine's modules start here.
    static Engine* TryCurrent() { return current_; }

    /// Runs one frame in the documented order.
    void Step();
    void RunFrames(int frames);
    /// Runs frames until `seconds` of unscaled time have passed.
    void RunSeconds(double seconds);
    /// Runs frames until the predicate holds or `maxFrames` ran; true when it held.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 100000);

    /// The program ends with this engine (it stops on a signal): its end runs every OnDestroy
    /// handler the objects have (the game saves in them) and then keeps the objects, the scenes
    /// and the modules as they are, reachable until the process ends, instead of taking each out
    /// of the services and freeing it. A scene of hundreds of thousands of objects ends in a few
    /// hundredths of a second instead of a second or more, spent mostly in the allocator.
    void EndWithTheProcess() { endsWithTheProcess_ = true; }

    const EngineConfig& Config() const { return config_; }
    /// True once the program was asked to stop (EngineConfig::stopRequested).
    bool StopRequested() const { return config_.stopRequested && config_.stopRequested(); }
    TimeState& Clock() { return time_; }
    /// Extra real time that passes in the next frame on top of the frame step (a slow frame).
    void AddRealTime(double seconds) { pendingRealTime_ += seconds; }

    SceneManagerState& Scenes() { return *scenes_; }
    /// The scenes as the object model sees them.
    SceneHost& Host();
    AssetCache& Assets() { return *assets_; }
    Invoker& Invokes() { return *invoker_; }
    RoutineScheduler& Routines() { return *routines_; }
    LifeCycle& Life() { return *life_; }
    /// This engine's random generator; Random::Global() returns it while the engine is current.
    Random& RandomSource() { return *random_; }

    // Object store.
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    size_t ObjectCount() const { return objects_.size(); }

    /// The module of type M, or null; looked up once per type, then read from a slot.
    template <class M>
    M* GetModule() const {
        const size_t slot = ModuleSlot<M>();
        if (slot < moduleCache_.size() && moduleCache_[slot].known)
            return static_cast<M*>(moduleCache_[slot].module);
        M* found = nullptr;
        for (auto& m : modules_)
            if ((found = dynamic_cast<M*>(m.get())))
                break;
        if (!modulesReady_)
            return found; // the list is still being built or torn down
        if (moduleCache_.size() <= slot)
            moduleCache_.resize(slot + 1);
        moduleCache_[slot] = {found, true};
        return found;
    }
    const std::vector<std::unique_ptr<EngineModule>>& Modules() const { return modules_; }

    using ModuleFactory = std::function<std::unique_ptr<EngineModule>(Engine&)>;
    /// The slot of the program's own modules in the module order.
    static constexpr std::string_view kGameModules = "game";
    /// The names of the module order, first to last, as listed above.
    static std::vector<std::string_view> ModuleOrder();
    /// Gives an optional slot of the module order ("events", "window") its factory; engines made
    /// from then on call it, and it may still make nothing. False, and nothing changes, for a name
    /// that is not an optional slot.
    static bool ProvideModule(std::string_view slot, ModuleFactory factory);
    /// Adds one of the program's own modules to the "game" slot, after those added before; its
    /// registration function calls it before an engine is made. Adding a name again replaces its
    /// factory in its place.
    static void AddGameModule(std::string name, ModuleFactory factory);

    /// Registers a reset of state the game keeps for the whole process (its stores); its
    /// registration function calls it. Resets run in the order of their names.
    static bool RegisterProcessReset(std::string name, std::function<void()> reset);
    /// Puts whole-process state back as a fresh start finds it: first the game's registered
    /// resets, then the platform services, the preferences and the generator used when no engine
    /// runs. Tests call it between cases, with no engine running.
    static void ResetProcessState();

private:
    /// A small number per module type asked for, indexing moduleCache_.
    static size_t NextModuleSlot();
    template <class M>
    static size_t ModuleSlot() {
        static const size_t slot = NextModuleSlot();
        return slot;
    }
    struct CachedModule {
        void* module = nullptr; // already cast to the type of its slot
        bool known = false;
    };

    /// Makes `engine` this thread's current one, its generator with it.
    static void MakeCurrent(Engine* engine);
    static inline thread_local Engine* current_ = nullptr;
    void AdvanceClock();
    void RunFixedSteps();
    /// The end after EndWithTheProcess: handlers run, everything kept.
    void EndKeepingEverything();

    EngineConfig config_;
    TimeState time_;
    double pendingRealTime_ = 0;
    // Each object knows its index here; a release moves the last one into its place.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<LifeCycle> life_;
    std::unique_ptr<Invoker> invoker_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneManagerState> scenes_;
    std::unique_ptr<AssetCache> assets_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    mutable std::vector<CachedModule> moduleCache_;
    bool modulesReady_ = false;
    bool endsWithTheProcess_ = false;
    Engine* previous_ = nullptr;
};

} // namespace engine
