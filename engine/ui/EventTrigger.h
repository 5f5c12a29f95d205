#pragma once
// Pointer and selection events bound in scene data: each entry names an event and the calls it
// runs.
//
//   {"type": "EventTrigger", "triggers": [
//       {"eventID": "PointerEnter", "callback": [{"target": "HUD", "component": "HudSounds",
//                                                 "method": "OnHover"}]}]}

#include "engine/core/Enum.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PersistentEvent.h"

#include <vector>

namespace engine {

template <class S>
class StructBuilder;

ENGINE_ENUM(EventTriggerType, PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop,
            Scroll, UpdateSelected, Select, Deselect, Move, InitializePotentialDrag, BeginDrag, EndDrag,
            Submit, Cancel)

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
    ENGINE_COMPONENT(EventTrigger, Component)
public:
    /// One event and what it runs.
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        PersistentEvent callback;
        /// Field list for scene data.
        static void Reflect(StructBuilder<Entry>& s);
    };

    /// Editor field: triggers.
    static void Reflect(TypeBuilder<EventTrigger>& t);

    /// The bound events, in order.
    std::vector<Entry> triggers;

    /// Runs every entry of that event.
    void Fire(EventTriggerType type);

    void OnPointerEnter(PointerEventData&) override { Fire(EventTriggerType::PointerEnter); }
    void OnPointerExit(PointerEventData&) override { Fire(EventTriggerType::PointerExit); }
    void OnPointerDown(PointerEventData&) override { Fire(EventTriggerType::PointerDown); }
    void OnPointerUp(PointerEventData&) override { Fire(EventTriggerType::PointerUp); }
    void OnPointerClick(PointerEventData&) override { Fire(EventTriggerType::PointerClick); }
    void OnBeginDrag(PointerEventData&) override { Fire(EventTriggerType::BeginDrag); }
    void OnDrag(PointerEventData&) override { Fire(EventTriggerType::Drag); }
    void OnEndDrag(PointerEventData&) override { Fire(EventTriggerType::EndDrag); }
    void OnScroll(PointerEventData&) override { Fire(EventTriggerType::Scroll); }
    void OnSelect(BaseEventData&) override { Fire(EventTriggerType::Select); }
    void OnDeselect(BaseEventData&) override { Fire(EventTriggerType::Deselect); }
    void OnMove(AxisEventData&) override { Fire(EventTriggerType::Move); }
    void OnSubmit(BaseEventData&) override { Fire(EventTriggerType::Submit); }
    void OnCancel(BaseEventData&) override { Fire(EventTriggerType::Cancel); }
};

} // namespace engine
