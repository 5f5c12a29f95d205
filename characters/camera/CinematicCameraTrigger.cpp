/*
 * Passes each collider that enters this object's trigger on to CameraManager::Instance; while
 * there is no instance the touch is dropped, not kept for later.
 */
#include "characters/camera/CinematicCameraTrigger.h"

#include "characters/camera/CameraManager.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicCameraTrigger)

void CinematicCameraTrigger::Reflect(engine::TypeBuilder<CinematicCameraTrigger>& t) {
    ENGINE_HANDLER(OnTriggerEnter);
}

void CinematicCameraTrigger::OnTriggerEnter(engine::Collider* other) {
    if (CameraManager::Instance)
        CameraManager::Instance->OnCameraCollided(other);
}

} // namespace brisal
