/*
 * Picks the radial menu button nearest to this object and presses it when the menu closes. While
 * the menu is open, Update moves the highlight to the nearest active button each frame; when it
 * starts closing, Confirm sends the press to the highlighted one. A highlight that cannot be
 * pressed, or whose menu has shrunk away, is dropped after a short delay.
 */
#include "characters/hud/ControllerAbilitySelector.h"

#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(ControllerAbilitySelector)

namespace {

const engine::Name kDeselectButton("DeselectButton");
const engine::Name kOnPressButton("OnPressButton");

void SetScale(engine::GameObject* object, const engine::Vector3& scale) {
    if (object)
        object->transform()->SetLocalScale(scale);
}

} // namespace

void ControllerAbilitySelector::Reflect(engine::TypeBuilder<ControllerAbilitySelector>& t) {
    ENGINE_FIELD(AllButtons);
    ENGINE_FIELD(ThisUIController).Required();
    ENGINE_FIELD(ThisParent).Required();
    ENGINE_HANDLER(DeselectButton);
}

void ControllerAbilitySelector::DeselectButton() {
    canceling = false;
    SetScale(currentButtonSelected.Get(), engine::Vector3(1, 1, 1));
    currentButtonSelected.Reset();
}

void ControllerAbilitySelector::ChooseNearest() {
    // Measured afresh every frame: the nearest button follows the stick wherever it goes.
    _distanceToButton = 99999.0f;
    const engine::Vector3 here = transform()->position();
    engine::GameObject* nearest = nullptr;
    for (const engine::Ref<engine::GameObject>& button : AllButtons) {
        if (!button || !button->activeInHierarchy())
            continue;
        const engine::Vector3 there = button->transform()->position();
        // Only x and y count, so depth does not affect the choice: offsets of 3 and 4 give 5. On a
        // tie the earlier button in the list wins.
        const float distance = std::hypot(there.x - here.x, there.y - here.y);
        if (distance < _distanceToButton) {
            _distanceToButton = distance;
            nearest = button.Get();
        }
    }
    // With no active button in the list the previous highlight stays.
    if (!nearest || nearest == currentButtonSelected.Get())
        return;
    SetScale(currentButtonSelected.Get(), engine::Vector3(1, 1, 1));
    currentButtonSelected = nearest;
    SetScale(nearest, engine::Vector3(1.2f, 1.2f, 0.0f));
}

// Needs a selected button, which Update checks first. On false the selection is kept, so
// DeselectLater can let it go.
bool ControllerAbilitySelector::Confirm() {
    engine::GameObject* selected = currentButtonSelected.Get();
    const engine::Button* button = selected->GetComponent<engine::Button>();
    if (!button || !button->interactable())
        return false;
    selected->BroadcastMessage(kOnPressButton);
    if (ThisUIController)
        ThisUIController->pressedButton = true;
    SetScale(selected, engine::Vector3(1, 1, 1));
    // Emptying the selection keeps a menu that is still closing on the next frame from pressing
    // the button again.
    currentButtonSelected.Reset();
    return true;
}

void ControllerAbilitySelector::DeselectLater() {
    // The flag marks a pending call, so running this every frame neither queues another nor pushes
    // the delay back.
    if (!currentButtonSelected || canceling)
        return;
    SetScale(currentButtonSelected.Get(), engine::Vector3(1, 1, 1));
    canceling = true;
    // The highlight shrinks at once, but the selection itself lasts another 0.25 s.
    Invoke(kDeselectButton, 0.25f);
}

void ControllerAbilitySelector::Update() {
    const UIManager* ui = UIManager::Instance.Get();
    if (!ui)
        return;
    switch (ui->CurrentRadialMenuState) {
    case E_RadialMenuState::opened:
        if (ThisParent && ThisParent->transform()->localScale().x > 0.0f) {
            if (canceling) {
                // The highlight was already shrunk: drop it now, the search below picks again.
                CancelInvoke(kDeselectButton);
                DeselectButton();
            }
            ChooseNearest();
        } else {
            DeselectLater();
        }
        break;
    case E_RadialMenuState::closing:
        if (currentButtonSelected && !Confirm())
            DeselectLater();
        break;
    case E_RadialMenuState::closed:
        break;
    }
}

} // namespace brisal
