#include "creature/magnet/MagnetMachineUIController.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(MagnetMachineUIController)

namespace {
// The pointer brings the exit button up at or below this share of the screen's height.
constexpr float kExitPointerHeight = 0.3f;
// The exit button's opacity while the pointer is away from it.
constexpr float kExitDimmed = 0.2f;
} // namespace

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

// The exit button shows only while the pointer is low on the screen, except with a controller,
// which has no pointer to bring it up.
void MagnetMachineUIController::Update() {
    engine::CanvasGroup* group = thisCanvasGroup;
    if (!group)
        return;
    const float step = speed * engine::Time::deltaTime();
    if (!showUI) {
        if (group->alpha() > 0.0f)
            group->SetAlpha(std::max(0.0f, group->alpha() - step));
        return;
    }
    if (group->alpha() < 1.0f)
        group->SetAlpha(std::min(1.0f, group->alpha() + step));
    engine::CanvasGroup* exit = thisExitButton;
    if (!exit)
        return;
    const CharactersManager* hub = CharactersManager::Instance;
    if (hub && hub->CurrentControlScheme == E_ControlScheme::Controller) {
        exit->SetAlpha(1.0f);
        return;
    }
    const int height = engine::Screen::height();
    const float pointerY = height > 0 ? engine::Input::mousePosition().y / static_cast<float>(height) : 0.0f;
    if (pointerY <= kExitPointerHeight) {
        if (exit->alpha() < 1.0f)
            exit->SetAlpha(std::min(1.0f, exit->alpha() + step));
    } else if (exit->alpha() > kExitDimmed) {
        exit->SetAlpha(std::max(kExitDimmed, exit->alpha() - step));
    }
}

void MagnetMachineUIController::OnEnteredMagnetMachine() {
    if (engine::EventSystem* events = engine::EventSystem::current(); events && ActivateButton)
        events->SetSelectedGameObject(ActivateButton.Get());
    allowExit = true;
    showUI = true;
    if (engine::CanvasGroup* group = thisCanvasGroup) {
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

void MagnetMachineUIController::OnReadyMagnetMachine() {
    showUI = false;
    if (engine::CanvasGroup* group = thisCanvasGroup) {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

void MagnetMachineUIController::OnExitMagnetMachine() {
    const CharactersManager* hub = CharactersManager::Instance;
    if (!hub || hub->CurrentCharacterState != E_CharacterStates::InMagnetMachine || !allowExit)
        return;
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
