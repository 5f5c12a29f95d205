/*
 * Gives story coroutines their shared timing and the single steps they string together. A moment
 * makes one StoryTimeline, fetches the camera controller once through Camera and hands it to each
 * shot or shake. The steps keep no state of their own; a step whose wiring is missing returns
 * early, so the caller needs no checks.
 */
#include "abilities/story/StorySteps.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/sound/AudioFileObjectClass.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace brisal {

StoryTimeline::StoryTimeline() : start_(engine::Time::timeAsDouble()) {}

// With marks at 0.1 and 0.2 s, a first wait that ends at 0.116 leaves 0.084 for the second. The
// subtraction is done in double and only the short rest is cast, so a large clock value loses no
// precision.
engine::detail::WaitAwaiter StoryTimeline::Wait(float seconds) {
    elapsed_ += seconds;
    return engine::WaitForSeconds(static_cast<float>(start_ + elapsed_ - engine::Time::timeAsDouble()));
}

CameraController* StorySteps::Camera(const engine::Component& self) {
    engine::Camera* camera = engine::Camera::main();
    auto* controller = camera ? camera->GetComponent<CameraController>() : nullptr;
    if (!controller)
        self.LogError("no CameraController on the main camera; the moment plays without its shots");
    return controller;
}

void StorySteps::FixedShot(const engine::Component& self, CameraController* camera,
                           engine::GameObject* viewpoint, const char* field, E_CameraTransitions transition,
                           float delay) {
    if (!viewpoint) {
        self.LogError("field '{}' is not set; that shot is skipped", field);
        return;
    }
    // A null camera is silent here because Camera has already logged it. A null viewpoint must not
    // get this far: that is the call by which EndShot ends a shot.
    if (camera)
        camera->OnToggleFixedCinematic(viewpoint, transition, delay);
}

void StorySteps::EndShot(const engine::Component&, CameraController* camera, E_CameraTransitions transition) {
    if (camera)
        camera->OnToggleFixedCinematic(nullptr, transition, 0.0f);
}

void StorySteps::Narrate(const engine::Component& self, const AudioFileObjectClass* asset,
                         const char* field) {
    if (!asset) {
        self.LogError("field '{}' is not set; that narration is skipped", field);
        return;
    }
    AudioFileObjectClass::PlayNarration(asset, self.GetType().Name());
}

void StorySteps::Shake(const engine::Component&, CameraController* camera, float seconds) {
    if (camera)
        camera->OnShake(seconds);
}

void StorySteps::SendReduzeTo(const engine::Component& self, const engine::GameObject* mark,
                              const char* field) {
    if (!mark) {
        self.LogError("field '{}' is not set; Reduze is not sent", field);
        return;
    }
    // Both checks come before the destination is set, so a failed step leaves Reduze's movement as
    // it was.
    PlayerMovementController* movement = hub::ReduzeMovement();
    if (!movement) {
        self.LogError("Reduze has no movement controller; he is not sent to '{}'", mark->name());
        return;
    }
    movement->SetGroundDestination(mark->transform()->position(), mark->transform()->rotation(), false);
    hub::OnForceWalking();
}

} // namespace brisal
