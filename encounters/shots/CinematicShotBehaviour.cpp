/*
 * Runs the clock of one shot between its start by the controller and its report back to it.
 * OnStart hands over the framing, asks for the cinematic camera and resets the run-time state.
 * Update then holds while the camera manager is waiting to start, plays the clip on the first
 * frame it counts, and adds time until the shot is over.
 */
#include "encounters/shots/CinematicShotBehaviour.h"

#include "characters/camera/CameraManager.h"
#include "encounters/shots/CinematicController.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicShotBehaviour)

void CinematicShotBehaviour::Reflect(engine::TypeBuilder<CinematicShotBehaviour>& t) {
    ENGINE_FIELD(CinematicProps);
    ENGINE_FIELD(CrossFade);
    ENGINE_FIELD(ActionCam);
    ENGINE_FIELD(LerpCam);
    ENGINE_FIELD(FrontalShot);
    ENGINE_FIELD(CloseUpShot);
    ENGINE_FIELD(CinematicAudio);
    ENGINE_FIELD(CinematicLength);
    ENGINE_FIELD(CinematicText);
    ENGINE_FIELD(TopSubtitles);
    ENGINE_FIELD(CinematicBars);
}

void CinematicShotBehaviour::OnStart(CinematicController* controller) {
    thisController = controller;
    if (controller) {
        // The framing goes first, so the props and flags are already with the camera manager when
        // the cinematic is started.
        controller->OnSetupCinematicShot(CinematicProps, CrossFade, ActionCam, LerpCam, FrontalShot,
                                         CloseUpShot);
        controller->OnStartCinematicShot();
    }
    timer = 0.0f;
    isStarted = true;
    isInitialized = false;
}

void CinematicShotBehaviour::Update() {
    if (!isStarted)
        return;
    // The shot's clock waits for the camera's first framing.
    const CameraManager* director = CameraManager::Instance.Get();
    if (director && director->WaitingToStart)
        return;
    if (!isInitialized) {
        isInitialized = true;
        if (CinematicAudio) {
            // The clip's length overwrites the field: a 4 s clip makes the shot end once the timer
            // reaches 4.5.
            CinematicLength = CinematicAudio->length();
            if (thisController)
                thisController->OnPlayOneShot(CinematicAudio);
        }
    }
    timer += engine::Time::smoothDeltaTime();
    if (timer < CinematicLength + defaultTimeout)
        return;
    // Cleared before the report because the controller starts the next shot within that call. If
    // the controller is gone, the shot still ends and switches its object off.
    isStarted = false;
    if (CinematicController* controller = thisController.Get())
        controller->OnEndCinematicShot();
    gameObject()->SetActive(false);
}

} // namespace brisal
