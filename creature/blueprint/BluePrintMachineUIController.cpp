#include "creature/blueprint/BluePrintMachineUIController.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(BluePrintMachineUIController)

namespace {
// Above this share of the screen's height the pointer is in the play area.
constexpr float kPointerHigh = 0.3f;
// How far the exit button fades while the pointer is away.
constexpr float kExitFaded = 0.2f;
} // namespace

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
    engine::CanvasGroup* group = thisCanvasGroup;
    if (!group)
        return;
    const float step = speed * engine::Time::deltaTime();
    if (!showUI) {
        if (group->alpha() > 0.0f)
            group->SetAlpha(group->alpha() - step);
        return;
    }
    if (group->alpha() < 1.0f)
        group->SetAlpha(group->alpha() + step);
    engine::CanvasGroup* exit = thisExitButton;
    if (!exit)
        return;
    const CharactersManager* hub = CharactersManager::Instance;
    if (hub && hub->CurrentControlScheme == E_ControlScheme::Controller) {
        exit->SetAlpha(1.0f);
        return;
    }
    // The exit button fades back while the pointer is up in the play area, and comes forward when
    // the pointer goes down towards it.
    const int height = engine::Screen::height();
    const float viewportY = height > 0 ? engine::Input::mousePosition().y / static_cast<float>(height) : 0.0f;
    if (viewportY > kPointerHigh) {
        if (exit->alpha() > kExitFaded)
            exit->SetAlpha(exit->alpha() - step);
    } else if (exit->alpha() < 1.0f) {
        exit->SetAlpha(exit->alpha() + step);
    }
}

void BluePrintMachineUIController::OnEnteredBluePrintMachine() {
    InBluePrintMachine = true;
    if (engine::EventSystem* events = engine::EventSystem::current(); events && FirstButton)
        events->SetSelectedGameObject(FirstButton.Get());
    showUI = true;
    if (engine::CanvasGroup* group = thisCanvasGroup) {
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

void BluePrintMachineUIController::OnReadyBluePrintMachine() {
    showUI = false;
    if (engine::CanvasGroup* group = thisCanvasGroup) {
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

void BluePrintMachineUIController::OnExitBluePrintMachine() {
    InBluePrintMachine = false;
    OnReadyBluePrintMachine();
    if (UIManager::Instance)
        UIManager::Instance->OnForceExitBluePrintMachine();
}

void BluePrintMachineUIController::OnButton(int _value) {
    if (UIManager::Instance)
        UIManager::Instance->OnBluePrintMachineButton(_value);
}

} // namespace brisal
