#pragma once
// Template members of GameObject and Component (included at the end of GameObject.h).

#include "engine/core/Transform.h"

namespace engine {

namespace detail {
/// The innermost delivery running on this thread (see GameObject::DeliveryScope), null when none.
constinit inline thread_local const GameObject::DeliveryScope* innermostDelivery = nullptr;
/// An immediate destroy waits for the outermost delivery to end.
constinit inline thread_local bool destroysWaiting = false;
} // namespace detail

// Entering is two stores, leaving one store and two tests: these run around every handler call.
inline GameObject::DeliveryScope::DeliveryScope(GameObject& object)
    : object_(object), outer_(detail::innermostDelivery) {
    detail::innermostDelivery = this;
}

inline GameObject::DeliveryScope::~DeliveryScope() {
    const DeliveryScope* outer = outer_;
    detail::innermostDelivery = outer;
    // Still alive: an immediate destroy of it waited for this scope.
    if (object_.receiversStale_) [[unlikely]]
        object_.DropStaleReceivers();
    // The object may be gone after this: nothing below touches it.
    if (!outer && detail::destroysWaiting) [[unlikely]]
        RunWaitingDestroys();
}

inline bool GameObject::AnyDelivery() {
    return detail::innermostDelivery != nullptr;
}

inline void GameObject::SendMessage(Name message, const Value& arg, SendMessageOptions options) {
    // Most messages reach one component of an active object, and were sent here before: the run
    // at the message's home slot holds that receiver, so this is a few loads and the handler's call.
    const ReceiverRun& run = runs_[message.Id() & runMask_];
    if (activeInHierarchy_ && run.message == message.Id() && run.count == 1) [[likely]] {
        // Copied before the handler runs: it may send further messages here, which moves runs.
        const Receiver r = run.first;
        if (!r.component->IsDestroyRequested()) [[likely]] {
            DeliveryScope scope(*this);
            if (!r.call(*r.component, *r.handler, arg)) [[unlikely]]
                ReportArgumentMismatch(message, *r.component, *r.handler, arg);
            return;
        }
    }
    SendMessageSlow(message, arg, options);
}

namespace detail {
/// A component class declares its own type record (ENGINE_COMPONENT in its body); without it, it
/// would pass for its base class in every type test.
template <class T>
constexpr bool DeclaresItsType() {
    if constexpr (std::is_base_of_v<Component, T>)
        return std::is_same_v<decltype(&T::GetType), const TypeInfo& (T::*)() const>;
    else
        return true; // interfaces that are not component types
}

template <class T>
T* AsType(Component* c) {
    static_assert(DeclaresItsType<T>(), "a component class needs ENGINE_COMPONENT(Class, Base) in its body");
    if constexpr (std::is_same_v<T, Component>)
        return c;
    else if constexpr (std::is_base_of_v<Component, T>)
        return c && c->TypeOf().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c); // interfaces that are not component types
}
} // namespace detail

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    static_assert(detail::DeclaresItsType<T>(),
                  "a component class needs ENGINE_COMPONENT(Class, Base) in its body");
    static_assert(!std::is_same_v<T, Transform>, "every object has exactly one transform");
    return static_cast<T*>(AttachComponent(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (T* t = detail::AsType<T>(c.get()); t && !c->IsDestroyRequested())
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (T* t = detail::AsType<T>(c.get()); t && !c->IsDestroyRequested())
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (Transform* child : transform_->Children())
        if (T* t = child->gameObject()->template GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy())
        return out;
    for (T* t : GetComponents<T>())
        out.push_back(t);
    for (Transform* child : transform_->Children())
        for (T* t : child->gameObject()->template GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* found = t->gameObject()->template GetComponent<T>())
            return found;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    static_assert(detail::DeclaresItsType<T>(),
                  "a component class needs ENGINE_COMPONENT(Class, Base) in its body");
    if constexpr (std::is_base_of_v<Component, T>) {
        for (Component* c : FindObjectsOfType(T::StaticType(), includeInactive))
            out.push_back(static_cast<T*>(c));
    } else {
        for (Component* c : FindObjectsOfType(Component::StaticType(), includeInactive))
            if (T* t = dynamic_cast<T*>(c))
                out.push_back(t);
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    // A component class is looked for only as far as its first: the game's Starts ask for the
    // region's few managers, which come long before the bulk of a large scene.
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(FindFirstObjectOfType(T::StaticType(), includeInactive));
    } else {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
}

} // namespace engine
