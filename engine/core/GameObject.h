#pragma once
// Scene objects: a name, tag, layer, active flag, a transform and components in order.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class Transform;
class Prefab;

class GameObject : public Object {
public:
    /// Creates an active object with a transform in the active scene (or `scene`).
    explicit GameObject(std::string name = "GameObject", Scene* scene = nullptr);
    ~GameObject() override;

    /// Creates an object owned by the engine's store and returns it.
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);

    /// Renames the object; its components share the name.
    void SetName(std::string name) override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) {
        tag_ = std::move(tag);
        ++tagChanges_;
    }
    /// Counts SetTag calls on this thread, so an answer found by tag can be kept until one.
    static uint64_t TagChanges() { return tagChanges_; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    /// Counts the changes of any object's layer on this thread, so a reader that kept something
    /// made from many objects' layers compares one count a frame.
    static uint64_t LayerChanges() { return layerChanges_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor; kept up to date by SetActive and reparenting.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    /// Components in order; the transform is the first.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* AddComponent();
    /// Adds a component created by type name; null when the type is unknown.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive) const;

    /// Delivers to every component of this object; nothing when the object is inactive.
    /// Inlined for the common case (one component answers, found before); see GameObject.inl.
    void SendMessage(Name message, const Value& arg = {},
                     SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
    /// Delivers to this object and every active descendant.
    void BroadcastMessage(Name message, const Value& arg = {},
                          SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
    /// Delivers to this object, then to each of its ancestors in turn (active ones).
    void SendMessageUpwards(Name message, const Value& arg = {},
                            SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
    /// Calls `fn` for each component that answers `message`, in component order, as a message
    /// would reach them (for callers that choose the argument per handler, as animation events do).
    /// True when some component answered.
    bool ForEachReceiver(Name message, const std::function<void(Component&, const Handler&)>& fn);

    /// The first active object of that name in the loaded scenes ("A/B" finds child B of root A).
    /// Asking again for the same name costs a lookup while nothing that decides the answer changed.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Engine-internal.
    void SetSceneRecursive(Scene* scene);
    /// Something that can change what Find answers happened on this thread: an object made or
    /// freed, renamed, switched on or off, reparented, moved among its siblings, marked for
    /// destroy, or a scene's roots or loaded state changed. Forgets the answers Find kept.
    static void HierarchyChanged() { ++hierarchyGeneration_; }
    /// Counts HierarchyChanged calls on this thread.
    static uint64_t HierarchyGeneration() { return hierarchyGeneration_; }
    bool IsAwakeDone() const { return awakeDone_; }
    /// True while a message is being delivered to this object: an immediate destroy of it or of
    /// one of its components waits until the delivery ends, so the delivery never meets freed memory.
    bool InDelivery() const;
    /// True while any delivery runs on this thread.
    static bool AnyDelivery();
    /// True while a delivery runs to `root` or to an object below it.
    static bool DeliveryInTree(const GameObject& root);
    /// An immediate destroy was put off until the outermost delivery ends.
    static void NoteDeferredDestroy();
    /// The component list changed: the receivers found per message are looked up again.
    void ComponentsChanged();
    /// Asks the cache for an object's own memory ahead of a pass over many objects; reads nothing,
    /// so `object` may be one that is gone.
    static void PrefetchObject(const Object* object) {
        const char* p = reinterpret_cast<const char*>(object);
        for (size_t line = 0; line < sizeof(GameObject); line += 64)
            __builtin_prefetch(p + line);
    }
    /// The same for its components' first lines and its list of them (reads the object).
    void PrefetchComponents() const;
    /// Counts a delivery to this object (see InDelivery) for callers that call a handler
    /// themselves (UI bindings); the outermost one runs the destroys that waited for it.
    /// The scopes of one thread form a chain on its stack, innermost first: entering and leaving
    /// one is a store each, with no counter kept in the object.
    class DeliveryScope {
    public:
        explicit DeliveryScope(GameObject& object);
        ~DeliveryScope();
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;

    private:
        friend class GameObject;
        GameObject& object_;
        const DeliveryScope* outer_;
    };

private:
    friend class Engine;
    friend class LifeCycle;
    friend class Transform;
    friend class Component;
    Component* AttachComponent(std::unique_ptr<Component> component);
    /// Recomputes activeInHierarchy from the parent's and passes a change down the subtree;
    /// called whenever activeSelf or the parent changes.
    void RefreshActiveInHierarchy();

    /// One component that answers a message, with its handler's thunk beside it so a delivery
    /// reaches the call without reading the handler entry first.
    struct Receiver {
        Component* component;
        HandlerThunk call;
        const Handler* handler;
    };
    /// The components that answer one message: a run of `receivers_`, its first one copied
    /// beside it, as most messages reach a single component.
    struct ReceiverRun {
        uint32_t message;
        uint32_t begin;
        uint32_t count;
        Receiver first;
    };
    static constexpr uint32_t kNoMessage = ~uint32_t{0};
    static constexpr ReceiverRun kNoRuns{kNoMessage, 0, 0, {}};
    /// The run for a message not found at its home slot: probes, then builds the run. Valid
    /// until the next handler runs (which may add runs).
    const ReceiverRun& FindOrBuildRun(Name message);
    void ForgetRuns();
    /// The receivers changed during a delivery here: dropped once no delivery reads them.
    void DropStaleReceivers();
    /// Delivers without the receiver-required check; true when some component answered.
    bool Deliver(Name message, const Value& arg);
    /// SendMessage past its inlined common case.
    void SendMessageSlow(Name message, const Value& arg, SendMessageOptions options);
    /// The destroys that waited for the outermost delivery to end.
    static void RunWaitingDestroys();
    /// A handler could not take the argument it was sent.
    void ReportArgumentMismatch(Name message, const Component& component, const Handler& handler,
                                const Value& arg) const;

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool awakeDone_ = false;
    bool destroying_ = false; // its tree's OnDestroy calls ran or are running
    Scene* scene_ = nullptr;
    // Places kept in the object itself, so the store and the scene's root list let it go in
    // constant time without a hash lookup (npos: not held there).
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    size_t storeSlot_ = kNoSlot; // in the engine's object store
    size_t rootSlot_ = kNoSlot;  // among its scene's roots
    friend class Engine;
    friend class Scene;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // Filled on demand, one run per message sent here. The runs sit in an open-addressed table
    // keyed by message id (`runs_` points at it, or at one empty slot while there is none), so a
    // message finds its run at its home slot. When the component list changes the table is
    // emptied at once; `receivers_` only grows while a delivery runs (it reads runs by index)
    // and is cleared once the outermost one ends.
    std::vector<Receiver> receivers_;
    std::vector<ReceiverRun> runTable_;
    const ReceiverRun* runs_ = &kNoRuns;
    uint32_t runMask_ = 0;
    uint32_t runCount_ = 0;
    bool receiversStale_ = false;

    static inline thread_local uint64_t hierarchyGeneration_ = 0;
    static inline thread_local uint64_t tagChanges_ = 0;
    static inline thread_local uint64_t layerChanges_ = 0;
};

/// Copies an object with its children and components (references inside the copy point into it).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
/// Builds an object tree from a prefab asset.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
/// Copies a component's whole object and returns the copy's component of the same type.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(original->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

/// Destroys an object (and its children) or a component at the end of the frame, or after `delay`.
void Destroy(Object* target, float delay = 0.0f);
/// Destroys at once; use only where the end of the frame is too late.
void DestroyImmediate(Object* target);
/// Keeps a root object alive across single scene loads.
void DontDestroyOnLoad(GameObject* object);

/// All components of type T in the loaded scenes, on active objects unless asked (switched-off
/// components of active objects count).
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);
std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive);
/// The first of FindObjectsOfType(type, includeInactive), or null; the search ends where it is found.
Component* FindFirstObjectOfType(const TypeInfo& type, bool includeInactive);

} // namespace engine

#include "engine/core/GameObject.inl"
