#include "characters/hud/GameUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Sprite.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(GameUIController)

void GameUIController::Reflect(engine::TypeBuilder<GameUIController>& t) {
    ENGINE_HANDLER(OnForceHideUI);
    ENGINE_HANDLER(OnForceShowUI);
    ENGINE_HANDLER(OnNormalUI);
    ENGINE_FIELD(ReduzeAbilityButtons);
    ENGINE_FIELD(RovuzaAbilityButtons);
    ENGINE_FIELD(ReduzeAbilityRadialButtons);
    ENGINE_FIELD(RovuzaAbilityRadialButtons);
    ENGINE_HANDLER(OnForceHideRovuzaUI);
    ENGINE_HANDLER(OnForceNormalRovuzaUI);
    ENGINE_HANDLER(OnForceHideReduzeUI);
    ENGINE_HANDLER(OnForceNormalReduzeUI);
    ENGINE_FIELD(DropIcon);
}

namespace {
void SetActive(const engine::Ref<engine::GameObject>& group, bool value) {
    if (group)
        group->SetActive(value);
}
} // namespace

void GameUIController::OnForceHideUI() {
    ForceHideUI = true;
    ForceShowUI = false;
}

void GameUIController::OnForceShowUI() {
    ForceShowUI = true;
    ForceHideUI = false;
}

void GameUIController::OnNormalUI() {
    ForceHideUI = false;
    ForceShowUI = false;
}

void GameUIController::OnForceHideRovuzaUI() {
    SetActive(RovuzaAbilityButtons, false);
    SetActive(RovuzaAbilityRadialButtons, false);
}

void GameUIController::OnForceNormalRovuzaUI() {
    SetActive(RovuzaAbilityButtons, true);
    SetActive(RovuzaAbilityRadialButtons, true);
}

void GameUIController::OnForceHideReduzeUI() {
    SetActive(ReduzeAbilityButtons, false);
    SetActive(ReduzeAbilityRadialButtons, false);
}

void GameUIController::OnForceNormalReduzeUI() {
    SetActive(ReduzeAbilityButtons, true);
    SetActive(ReduzeAbilityRadialButtons, true);
}

void GameUIController::OnUpdatePickupIcon(PickupInfo) {}

} // namespace brisal
