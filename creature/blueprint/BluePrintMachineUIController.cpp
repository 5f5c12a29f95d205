/*
 * Fades the machine's overlay in and out and passes its button presses on to UIManager. Entering
 * opens the overlay, ready and exit close it; both go through showUI, which Update hands to
 * MachineOverlayFade::Step each frame to carry the fade on.
 */
#include "creature/blueprint/BluePrintMachineUIController.h"

#include "characters/hud/MachineOverlayFade.h"
#include "characters/hud/UIManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(BluePrintMachineUIController)

void BluePrintMachineUIController::Reflect(engine::TypeBuilder<BluePrintMachineUIController>& t) {
    ENGINE_FIELD(thisCanvasGroup);
    ENGINE_FIELD(thisExitButton);
    ENGINE_FIELD(FirstButton);
    ENGINE_FIELD(speed);
    ENGINE_FIELD(InBluePrintMachine);
    ENGINE_HANDLER(OnEnteredBluePrintMachine);
    ENGINE_HANDLER(OnReadyBluePrintMachine);
    ENGINE_HANDLER(OnExitBluePrintMachine);
    ENGINE_HANDLER(OnButton);
}

void BluePrintMachineUIController::Start() {
    OnReadyBluePrintMachine();
}

void BluePrintMachineUIController::Update() {
    if (engine::CanvasGroup* group = thisCanvasGroup)
        MachineOverlayFade::Step(*group, thisExitButton, showUI, speed * engine::Time::deltaTime());
}

void BluePrintMachineUIController::OnEnteredBluePrintMachine() {
    InBluePrintMachine = true;
    MachineOverlayFade::Open(thisCanvasGroup.Get(), showUI, FirstButton.Get());
}

// Closes the overlay but leaves InBluePrintMachine as it is, so the overlay can be hidden while
// the visit goes on; OnExitBluePrintMachine is what clears the flag.
void BluePrintMachineUIController::OnReadyBluePrintMachine() {
    MachineOverlayFade::Close(thisCanvasGroup.Get(), showUI);
}

void BluePrintMachineUIController::OnExitBluePrintMachine() {
    InBluePrintMachine = false;
    OnReadyBluePrintMachine();
    // Without a UIManager the overlay still closes and the flag is still cleared, but no forced
    // exit is passed on.
    if (UIManager::Instance)
        UIManager::Instance->OnForceExitBluePrintMachine();
}

void BluePrintMachineUIController::OnButton(int _value) {
    if (UIManager::Instance)
        UIManager::Instance->OnBluePrintMachineButton(_value);
}

} // namespace brisal
