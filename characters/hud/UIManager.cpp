#include "characters/hud/UIManager.h"

#include "characters/hud/CamouflageUIController.h"
#include "characters/hud/GameUIController.h"
#include "creature/knitting/KnittingMachineUIController.h"

#include "engine/core/Reflection.h"
#include "engine/ui/RawImage.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(UIManager)

engine::SingletonRef<UIManager> UIManager::Instance;

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    ENGINE_FIELD(ControllerFeedbackImage);
    ENGINE_FIELD(GameUIController);
    ENGINE_FIELD(CamouflageUIController);
    ENGINE_FIELD(KnittingMachineUIController);
    ENGINE_HANDLER(OnForceHideRovuzaUI);
    ENGINE_HANDLER(OnForceNormalRovuzaUI);
    ENGINE_HANDLER(OnForceHideReduzeUI);
    ENGINE_HANDLER(OnforceNormalReduzeUI);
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

void UIManager::OnForceHideRovuzaUI() {
    if (GameUIController)
        GameUIController->OnForceHideRovuzaUI();
}

void UIManager::OnForceNormalRovuzaUI() {
    if (GameUIController)
        GameUIController->OnForceNormalRovuzaUI();
}

void UIManager::OnForceHideReduzeUI() {
    if (GameUIController)
        GameUIController->OnForceHideReduzeUI();
}

void UIManager::OnforceNormalReduzeUI() {
    if (GameUIController)
        GameUIController->OnForceNormalReduzeUI();
}

void UIManager::OnEnteredKnittingMachineComplete() {}

void UIManager::OnEnteredBluePrintMachineComplete() {}

void UIManager::OnEnteredMagnetMachineComplete() {}

void UIManager::OnToggleKnittingMachine(KnittingMachineController*) {}

void UIManager::OnPlayMouseClickFX() {}

void UIManager::ShowConsoleCursor() {
    if (ControllerFeedbackImage)
        ControllerFeedbackImage->gameObject()->SetActive(true);
}

void UIManager::OnForceShowGameUI() {
    if (GameUIController)
        GameUIController->OnForceShowUI();
}

} // namespace brisal
