/*
 * Applies the orbit sensitivities of the options to the camera: whole numbers arrive through
 * OnUpdateSensitivity and replace the float fields, which Reflect also exposes by name under the
 * same spelling.
 */
#include "characters/CameraController.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CameraController)

void CameraController::Reflect(engine::TypeBuilder<CameraController>& t) {
    t.Field("MouseOverrideXSensitivity", &CameraController::MouseOverrideXSensitivity);
    t.Field("MouseOverrideYSensitivity", &CameraController::MouseOverrideYSensitivity);
}

void CameraController::OnUpdateSensitivity(int sensitivityX, int sensitivityY) {
    MouseOverrideXSensitivity = static_cast<float>(sensitivityX);
    MouseOverrideYSensitivity = static_cast<float>(sensitivityY);
}

} // namespace brisal
