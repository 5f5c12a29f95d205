#include "engine/ui/Button.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button)

void Button::Reflect(TypeBuilder<Button>& t) {
    ENGINE_FIELD(onClick);
    ENGINE_HANDLER(Press);
}

void Button::Press() {
    if (!IsActive() || !IsInteractable())
        return;
    // A call may destroy this object at once: that waits until the event is through.
    GameObject::DeliveryScope scope(*gameObject());
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left)
        return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

} // namespace engine
