#pragma once
// Chooses and confirms a wheel button under the controller scheme. It sits on the wheel's pointer,
// off the pointer's pivot, so its position swings round with the stick: the active button nearest
// to it is highlighted while the trigger is held, and pressed when the trigger is let go.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class GameUIController;

class ControllerAbilitySelector : public engine::Behaviour {
    ENGINE_COMPONENT(ControllerAbilitySelector, engine::Behaviour)
public:
    /// The wheel's buttons.
    std::vector<engine::Ref<engine::GameObject>> AllButtons;
    /// The HUD, told when a button was pressed through the wheel.
    engine::Ref<GameUIController> ThisUIController;
    /// The wheel; its scale tells whether it is up.
    engine::Ref<engine::GameObject> ThisParent;
    /// The highlighted button, or none.
    engine::Ref<engine::GameObject> currentButtonSelected;
    /// Distance from the pointer to the nearest button found this frame.
    float _distanceToButton = 99999.0f;
    /// A deselection is pending.
    bool canceling = false;

    static void Reflect(engine::TypeBuilder<ControllerAbilitySelector>& t);

    /// Drops the highlight: the button back to its size, nothing selected.
    void DeselectButton();

protected:
    void Update() override;

private:
    /// Highlights the active button nearest to the pointer.
    void ChooseNearest();
    /// Presses the highlighted button when it can be pressed; false when it cannot.
    bool Confirm();
    /// Shrinks the highlight back and drops it a moment later.
    void DeselectLater();
};

} // namespace brisal
