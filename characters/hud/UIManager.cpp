#include "characters/hud/UIManager.h"

#include "characters/camera/CameraController.h"
#include "characters/hud/CamouflageUIController.h"
#include "characters/hud/GameUIController.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/flow/FadeController.h"
#include "core/menus/MenuController.h"
#include "creature/assembly/CreatureController.h"
#include "creature/blueprint/BluePrintMachineController.h"
#include "creature/blueprint/BluePrintMachineUIController.h"
#include "creature/fabrics/Fabric.h"
#include "creature/feedback/FeedbackUIController.h"
#include "creature/knitting/KnittingMachineController.h"
#include "creature/knitting/KnittingMachineUIController.h"
#include "creature/magnet/MagnetMachineController.h"
#include "creature/magnet/MagnetMachineUIController.h"
#include "creature/memory/MemoryMachineController.h"
#include "creature/memory/MoonMemoryMachineController.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(UIManager)

engine::SingletonRef<UIManager> UIManager::Instance;

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    ENGINE_FIELD(GameUIController);
    ENGINE_FIELD(MenuController);
    ENGINE_FIELD(MouseEnterFX);
    ENGINE_FIELD(MouseClickFX);
    ENGINE_FIELD(MainCameraController);
    ENGINE_FIELD(KnittingMachineUIController);
    ENGINE_FIELD(CamouflageUIController);
    ENGINE_FIELD(BluePrintMachineUIController);
    ENGINE_FIELD(MagnetMachineUIController);
    ENGINE_FIELD(FadeController);
    ENGINE_FIELD(FeedbackController);
    ENGINE_FIELD(ControllerFeedbackImage);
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

// The machine protocol and the pointer feedback are filled in by the machine visits' work.
void UIManager::Start() {}

void UIManager::LateUpdate() {}

void UIManager::OnUpdateReduzeAbilityButtons() {}

void UIManager::OnTriggerFabricFeedBack(Fabric*) {}

void UIManager::OnTriggerAnimalReward(std::string, std::shared_ptr<engine::Texture2D>) {}

void UIManager::OnTriggerMemoryReward(std::string) {}

void UIManager::OnTriggerCaveReward(std::string) {}

void UIManager::OnTriggerFoundNewSnake(std::string) {}

void UIManager::OnFadeOut(float) {}

void UIManager::OnFadeIn(float) {}

void UIManager::OnPlayMouseOverFX() {}

void UIManager::OnPlayMouseClickFX() {}

void UIManager::OnToggleKnittingMachine(KnittingMachineController*) {}

void UIManager::OnEnteredKnittingMachineComplete() {}

void UIManager::OnEnterTutorialKnittingMachine(KnittingMachineController*) {}

void UIManager::OnExitTutorialKnittingMachine() {}

void UIManager::OnFakeKnittingMachineActivateMachine() {}

void UIManager::OnFakeKnittingMachineFixReduze() {}

void UIManager::OnEndCreditsVideo() {}

void UIManager::OnToggleBluePrintMachine(BluePrintMachineController*) {}

void UIManager::OnEnteredBluePrintMachineComplete() {}

void UIManager::OnInitializedBluePrintMachine() {}

void UIManager::OnFinishedBluePrintMachine() {}

void UIManager::OnForceExitBluePrintMachine() {}

void UIManager::OnBluePrintMachineButton(int) {}

void UIManager::OnToggleMemoryMachine(MemoryMachineController*) {}

void UIManager::OnEnteredMemoryMachineComplete() {}

void UIManager::OnToggleMoonMemoryMachine(MoonMemoryMachineController*) {}

void UIManager::OnEnteredMoonMemoryMachineComplete() {}

void UIManager::OnToggleMagnetMachine(MagnetMachineController*) {}

void UIManager::OnEnteredMagnetMachineComplete() {}

void UIManager::OnEnteredMagnetMachineCameraComplete() {}

void UIManager::OnInitializedMagnetMachine() {}

void UIManager::OnSuccesMagnetMachine() {}

void UIManager::OnForceExitMagnetMachine() {}

void UIManager::OnMagnetMachineButton(int) {}

void UIManager::UpdateMouse() {}

void UIManager::UpdateController() {}

bool UIManager::CheckForButton(engine::GameObject*) const {
    return false;
}

bool UIManager::CheckForUI(engine::GameObject*) const {
    return false;
}

void UIManager::ShowConsoleCursor() {
    if (ControllerFeedbackImage)
        ControllerFeedbackImage->gameObject()->SetActive(true);
}

void UIManager::OnForceShowGameUI() {
    if (GameUIController)
        GameUIController->OnForceShowUI();
}

} // namespace brisal
