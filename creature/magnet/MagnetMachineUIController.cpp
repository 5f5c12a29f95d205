/*
 * Shows and hides the magnet machine's overlay and passes its buttons on to UIManager. Entering
 * and leaving go through MachineOverlayFade's Open and Close with the showUI flag, which Update
 * hands to Step each frame to fade the overlay and its exit button.
 */
#include "creature/magnet/MagnetMachineUIController.h"

#include "characters/hub/Hub.h"
#include "characters/hud/MachineOverlayFade.h"
#include "characters/hud/UIManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MagnetMachineUIController)

void MagnetMachineUIController::Reflect(engine::TypeBuilder<MagnetMachineUIController>& t) {
    ENGINE_FIELD(thisCanvasGroup);
    ENGINE_FIELD(thisExitButton);
    ENGINE_FIELD(ActivateButton);
    ENGINE_FIELD(speed);
    ENGINE_HANDLER(OnEnteredMagnetMachine);
    ENGINE_HANDLER(OnReadyMagnetMachine);
    ENGINE_HANDLER(OnExitMagnetMachine);
    ENGINE_HANDLER(OnButton);
}

void MagnetMachineUIController::Start() {
    OnReadyMagnetMachine();
}

void MagnetMachineUIController::Update() {
    // At the default speed of 2, a fade over the full opacity range takes half a second.
    if (engine::CanvasGroup* group = thisCanvasGroup)
        MachineOverlayFade::Step(*group, thisExitButton, showUI, speed * engine::Time::deltaTime());
}

void MagnetMachineUIController::OnEnteredMagnetMachine() {
    allowExit = true;
    MachineOverlayFade::Open(thisCanvasGroup.Get(), showUI, ActivateButton.Get());
}

void MagnetMachineUIController::OnReadyMagnetMachine() {
    MachineOverlayFade::Close(thisCanvasGroup.Get(), showUI);
}

void MagnetMachineUIController::OnExitMagnetMachine() {
    if (hub::CurrentCharacterState() != E_CharacterStates::InMagnetMachine || !allowExit)
        return;
    // Cleared before the manager is called, so a second click does nothing until
    // OnEnteredMagnetMachine allows leaving again.
    allowExit = false;
    OnReadyMagnetMachine();
    if (UIManager::Instance)
        UIManager::Instance->OnForceExitMagnetMachine();
}

void MagnetMachineUIController::OnButton(int _value) {
    if (UIManager::Instance)
        UIManager::Instance->OnMagnetMachineButton(_value);
}

} // namespace brisal
