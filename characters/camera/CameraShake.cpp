/*
 * Turns a scene message into a shake of the main camera: both overloads end in the one-argument
 * form, which looks up the camera's CameraController on every call and does nothing when either is
 * absent.
 */
#include "characters/camera/CameraShake.h"

#include "characters/camera/CameraController.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CameraShake)

void CameraShake::Reflect(engine::TypeBuilder<CameraShake>& t) {
    // The argument type picks the overload, since the name alone fits two.
    ENGINE_HANDLER_OF(OnShakeCamera, float);
}

void CameraShake::OnShakeCamera(float amount, float /*duration*/) {
    OnShakeCamera(amount);
}

void CameraShake::OnShakeCamera(float /*amount*/) {
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* controller = camera->GetComponent<CameraController>()) {
            LogInfo("the camera shakes");
            controller->OnShake(1.0f);
        }
}

} // namespace brisal
