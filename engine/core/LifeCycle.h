#pragma once
// The component life cycle: Awake/OnEnable when an object becomes active, the start queue, the
// per-frame lists (only components whose class has Update, LateUpdate or FixedUpdate are in
// them), and destruction at the end of the frame.

#include "engine/core/Name.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class TypeInfo;

class LifeCycle {
public:
    enum Tick { UpdateTick = 0, LateUpdateTick = 1, FixedUpdateTick = 2 };

    /// Brings a newly built object tree to life: Awake and OnEnable, depth first, in component order.
    void Activate(GameObject* root);
    /// The object's active-in-hierarchy state changed (SetActive on it or an ancestor).
    void HierarchyActivated(GameObject* object);
    void HierarchyDeactivated(GameObject* object);
    /// A component's enabled flag changed on an active object.
    void ComponentEnabled(Component* component);
    void ComponentDisabled(Component* component);
    /// A component added to a live, active object.
    void ComponentAdded(Component* component);

    void RunStarts();
    void RunTick(Tick tick);

    void RequestDestroy(Object* target, double delay);
    /// Destroys at once; while a message is being delivered to the object (or to one in its tree,
    /// for an object), it is marked now and destroyed when the outermost delivery ends.
    void DestroyNow(Object* target);
    /// The immediate destroys that waited for a delivery to end.
    void RunDeferredDestroys();
    /// Destroys what was requested this frame and delayed destroys that are due.
    void FlushDestroys();
    /// Destroys every object at engine shutdown.
    void DestroyAll();
    /// The program ends with the engine (a stop): the OnDestroy of every woken component in the
    /// trees of `roots` runs, parents first and in component order, as an unload runs them, with
    /// the trees marked as going. Nothing else is done to them: OnDisable, which only takes a
    /// component out of an engine service, does not run, since the services are kept as they are,
    /// and nothing is freed. Trees already going are passed by.
    void EndTrees(const std::vector<Ref<GameObject>>& roots);

    size_t TickCount(Tick tick) const;

    /// Starts counting the enabled components whose class answers `handler`, so a module that
    /// calls it every frame can skip its pass while there are none. At most kMaxWatched names.
    void WatchHandler(Name handler);
    /// How many enabled components answer `handler` (0 for a name nobody watches).
    size_t EnabledWithHandler(Name handler) const;
    static constexpr size_t kMaxWatched = 8;

    /// The types of the components that woke in this engine, each once, in the order of their
    /// first wake: what a run reached of the program (its type report).
    const std::vector<const TypeInfo*>& WokeTypes() const { return wokeTypes_; }

private:
    /// Awake, with the component's type noted the first time one of its kind wakes.
    void Wake(Component* c);
    void AwakeAndEnable(GameObject* object);
    void Enable(Component* c);
    void Disable(Component* c);
    void Register(Component* c);
    void Unregister(Component* c);
    /// `markedAt`: the hierarchy generation right after the whole tree below `object` was marked.
    void DestroyTreeHandlers(GameObject* object, uint64_t markedAt);
    void ReleaseTree(GameObject* object);
    void EndTreeHandlers(GameObject* object);
    void RunDestroyHandlers(Component* c);
    void MarkTree(GameObject* object);
    /// Marks a component as going and stops its ticks at once.
    void MarkRequested(Component* c);
    /// The same, with the component as a Behaviour already known (null when it is none).
    void MarkRequested(Component* c, Behaviour* b);
    void SetTicking(Component* c, bool ticking);
    bool MustWaitForDelivery(Object* target);

    struct TickEntry {
        Component* component = nullptr; // null: unregistered, removed at the end of the pass
        bool ticking = false;           // started and not going
    };
    std::vector<TickEntry> ticks_[3];
    std::vector<Ref<Object>> deferred_;
    std::vector<Name> watched_;
    std::vector<const TypeInfo*> wokeTypes_;
    std::unordered_set<const TypeInfo*> woke_; // the same types, to look up
    std::vector<size_t> watchedCounts_;
    bool compact_[3] = {false, false, false};
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    struct Delayed {
        Ref<Object> target;
        double due;
    };
    std::vector<Delayed> delayed_;
};

} // namespace engine
