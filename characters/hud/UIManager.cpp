#include "characters/hud/UIManager.h"

#include "characters/hud/GameUIController.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RawImage.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(UIManager)

engine::SingletonRef<UIManager> UIManager::Instance;

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    ENGINE_FIELD(ControllerFeedbackImage);
    ENGINE_FIELD(GameUIController);
}

void UIManager::Awake() {
    Instance.Claim(this);
}

void UIManager::OnDestroy() {
    Instance.Release(this);
}

void UIManager::OnForceHideGameUI() {
    if (GameUIController)
        GameUIController->OnForceHideUI();
}

void UIManager::OnForceNormalGameUI() {
    if (GameUIController)
        GameUIController->OnNormalUI();
}

void UIManager::OnForceHideRovuzaUI() {}

void UIManager::OnForceNormalRovuzaUI() {}

void UIManager::OnForceHideReduzeUI() {}

void UIManager::OnforceNormalReduzeUI() {}

void UIManager::OnEnteredKnittingMachineComplete() {}

void UIManager::OnEnteredBluePrintMachineComplete() {}

void UIManager::OnEnteredMagnetMachineComplete() {}

void UIManager::OnToggleKnittingMachine(KnittingMachineController*) {}

void UIManager::OnPlayMouseClickFX() {}

void UIManager::ShowConsoleCursor() {
    if (ControllerFeedbackImage)
        ControllerFeedbackImage->gameObject()->SetActive(true);
}

} // namespace brisal
