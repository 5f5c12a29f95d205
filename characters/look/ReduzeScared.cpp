#include "characters/look/ReduzeScared.h"

#include "characters/camera/CameraController.h"
#include "characters/camera/E_CameraStates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ReduzeScared)

void ReduzeScared::Reflect(engine::TypeBuilder<ReduzeScared>& t) {
    ENGINE_FIELD(CameraStaticLocation).Required();
    ENGINE_FIELD(ReduzeGoToLocationScared).Required();
    ENGINE_HANDLER(TriggerEnter);
}

void ReduzeScared::TriggerEnter() {
    if (!CameraStaticLocation || !ReduzeGoToLocationScared) {
        LogError("the scared moment needs CameraStaticLocation and ReduzeGoToLocationScared; skipped");
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (auto* controller = camera ? camera->GetComponent<CameraController>() : nullptr)
        controller->OnToggleFixedCinematic(CameraStaticLocation, E_CameraTransitions::Fade, 4.0f);
    else
        LogError("no CameraController on the main camera for the scared shot");
    // Reduze's run to ReduzeGoToLocationScared (always running, to its heading) goes through
    // PlayerMovementController::SetGroundDestination once movement offers it.
}

} // namespace brisal
