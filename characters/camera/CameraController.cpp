#include "characters/camera/CameraController.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CameraController)

void CameraController::Reflect(engine::TypeBuilder<CameraController>& t) {
    ENGINE_FIELD(MouseOverrideXSensitivity);
    ENGINE_FIELD(MouseOverrideYSensitivity);
    ENGINE_FIELD(gradingValue);
}

void CameraController::OnUpdateSensitivity(int sensitivityX, int sensitivityY) {
    MouseOverrideXSensitivity = static_cast<float>(sensitivityX);
    MouseOverrideYSensitivity = static_cast<float>(sensitivityY);
}

void CameraController::OnResetDefaults() {
    camDistanceCurrent = 5.0f;
    desiredDistance = 4.0f;
    mouseX = 0.0f;
    mouseY = 10.0f;
    preOccludedDistance = 5.0f;
}

void CameraController::OnToggleFixedCinematic(engine::GameObject* _fixedCinematicPosition,
                                              E_CameraTransitions _camTransition, float /*_delay*/) {
    // The end of a shot keeps the transition stored at its start.
    if (_fixedCinematicPosition) {
        storedTransition = _camTransition;
        inFixedShot = true;
    } else {
        inFixedShot = false;
    }
}

void CameraController::OnStopIdleCinematic() {
    storedTransition = E_CameraTransitions::Fade;
}

void CameraController::OnStartLevel() {}

void CameraController::OnResetTimer() {
    idleTimer = 0.0f;
}

} // namespace brisal
