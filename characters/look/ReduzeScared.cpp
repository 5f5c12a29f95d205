/*
 * Stages a scared moment when its trigger handler is called: the main camera fades to a fixed shot
 * and Reduze is sent to a mark. The camera and the run are handled in turn, and each logs its own
 * error when its controller is missing.
 */
#include "characters/look/ReduzeScared.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/common/E_CameraStates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ReduzeScared)

void ReduzeScared::Reflect(engine::TypeBuilder<ReduzeScared>& t) {
    ENGINE_FIELD(CameraStaticLocation).Required();
    ENGINE_FIELD(ReduzeGoToLocationScared).Required();
    ENGINE_HANDLER(TriggerEnter);
}

void ReduzeScared::TriggerEnter() {
    // Both objects are tested before anything starts, so a missing one leaves camera and Reduze as
    // they were.
    if (!CameraStaticLocation || !ReduzeGoToLocationScared) {
        LogError("the scared moment needs CameraStaticLocation and ReduzeGoToLocationScared; skipped");
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    // A missing camera or controller costs only the shot; the run below still starts.
    if (auto* controller = camera ? camera->GetComponent<CameraController>() : nullptr)
        controller->OnToggleFixedCinematic(CameraStaticLocation, E_CameraTransitions::Fade, 4.0f);
    else
        LogError("no CameraController on the main camera for the scared shot");
    CharactersManager* hub = CharactersManager::Instance.Get();
    PlayerMovementController* movement = hub ? hub->ReduzeMovement() : nullptr;
    if (!movement) {
        LogError("no PlayerMovementController on Reduze for the scared run");
        return;
    }
    engine::Transform* mark = ReduzeGoToLocationScared->transform();
    // The mark gives both the place to go to and the rotation, so turning it in the scene matters
    // too.
    movement->SetGroundDestination(mark->position(), mark->rotation(), true);
}

} // namespace brisal
