#include "characters/hud/GameUIController.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(GameUIController)

void GameUIController::Reflect(engine::TypeBuilder<GameUIController>& t) {
    ENGINE_HANDLER(OnForceHideUI);
    ENGINE_HANDLER(OnForceShowUI);
    ENGINE_HANDLER(OnNormalUI);
}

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

} // namespace brisal
