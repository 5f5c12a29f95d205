#pragma once
// A pressable widget: a left click on it, or submit while it is selected, runs onClick when it
// is active and interactable.

#include "engine/ui/PersistentEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_COMPONENT(Button, Selectable)
public:
    static void Reflect(TypeBuilder<Button>& t);

    /// Runs on every press.
    PersistentEvent onClick;

    /// Presses the button as a click would (nothing when inactive or not interactable).
    void Press();

    /// A left click presses the button.
    void OnPointerClick(PointerEventData& e) override;
    /// Submit while selected presses the button.
    void OnSubmit(BaseEventData& e) override;
};

} // namespace engine
