#pragma once
// Interfaces a component implements to answer UI events, and the calls that deliver them: to
// one object (Execute), or to the first object upward that answers (ExecuteHierarchy).
//
//   class Tooltip : public engine::Component, public engine::IPointerEnterHandler { ... };

#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"

#include <functional>

namespace engine {

class IEventHandler {
public:
    /// Handlers are found by dynamic cast from components.
    virtual ~IEventHandler() = default;
};
class IPointerEnterHandler : public virtual IEventHandler {
public:
    /// The pointer moved onto this object or a child.
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventHandler {
public:
    /// The pointer left this object and its children.
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler : public virtual IEventHandler {
public:
    /// A press began over this object.
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventHandler {
public:
    /// The press this object took ended (anywhere).
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventHandler {
public:
    /// A press began and ended over this object.
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventHandler {
public:
    /// A press over this object moved past the drag threshold.
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventHandler {
public:
    /// The dragging pointer moved.
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventHandler {
public:
    /// The drag's press ended.
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler : public virtual IEventHandler {
public:
    /// The wheel turned over this object.
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler : public virtual IEventHandler {
public:
    /// This object became the selected one.
    virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler : public virtual IEventHandler {
public:
    /// This object stopped being the selected one.
    virtual void OnDeselect(BaseEventData& e) = 0;
};
class IMoveHandler : public virtual IEventHandler {
public:
    /// Navigation while selected.
    virtual void OnMove(AxisEventData& e) = 0;
};
class ISubmitHandler : public virtual IEventHandler {
public:
    /// Submit while selected.
    virtual void OnSubmit(BaseEventData& e) = 0;
};
class ICancelHandler : public virtual IEventHandler {
public:
    /// Cancel while selected.
    virtual void OnCancel(BaseEventData& e) = 0;
};

class ExecuteEvents {
public:
    /// Calls `call` on every enabled handler H of `target`; true when one answered.
    template <class H>
    static bool Execute(GameObject* target, const std::function<void(H&)>& call) {
        if (!target || !target->activeInHierarchy())
            return false;
        bool any = false;
        // Handlers may add or remove components: collect first.
        std::vector<Ref<Component>> handlers;
        for (auto& c : target->Components())
            if (c->enabled() && !c->IsDestroyRequested() && dynamic_cast<H*>(c.get()))
                handlers.emplace_back(c.get());
        for (auto& ref : handlers)
            if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) {
                call(*dynamic_cast<H*>(c));
                any = true;
            }
        return any;
    }
    /// The object that answers H: `target` or the nearest parent that does; null when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* target) {
        for (GameObject* g = target; g;
             g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
            if (CanHandle<H>(g))
                return g;
        return nullptr;
    }
    /// Delivers to the first object upward from `target` that answers; returns it (null when none).
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* target, const std::function<void(H&)>& call) {
        GameObject* handler = GetEventHandler<H>(target);
        if (handler)
            Execute<H>(handler, call);
        return handler;
    }
    /// `target` has an enabled handler H.
    template <class H>
    static bool CanHandle(GameObject* target) {
        if (!target || !target->activeInHierarchy())
            return false;
        for (auto& c : target->Components())
            if (c->enabled() && !c->IsDestroyRequested() && dynamic_cast<H*>(c.get()))
                return true;
        return false;
    }
};

} // namespace engine
