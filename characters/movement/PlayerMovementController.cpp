#include "characters/movement/PlayerMovementController.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(PlayerMovementController)

void PlayerMovementController::Reflect(engine::TypeBuilder<PlayerMovementController>& t) {
    ENGINE_HANDLER(OnTeleport);
}

void PlayerMovementController::OnTeleport(engine::Vector3 location) {
    transform()->SetPosition(location);
    transform()->SetRotation(engine::QuaternionMath::Identity());
}

void PlayerMovementController::StopMovement() {}

void PlayerMovementController::OnBackToIdle() {
    busyAnimating = false;
}

void PlayerMovementController::OnForceFinishAbility() {}

} // namespace brisal
