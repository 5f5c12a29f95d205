/*
 * Handles both ends of a boat ride with two triggers. The first ends any flight, starts narration
 * and an opening shot, and after a delay starts the boat and changes the shot. The second stops
 * the boat, releases the camera and saves completion under its own key and under the first
 * trigger's key. On later loads each trigger reads its key in Start and destroys its object.
 */
#include "encounters/tutorial/CinematicEscapeTutorialTrigger.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "puzzles/rides/PumpkinPush_Controller.h"
#include "puzzles/rides/RideSteps.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicEscapeTutorialTrigger)
ENGINE_REGISTER_COMPONENT(CinematicEscapeTutorialEndingTrigger)

namespace {

void Land() {
    // The call is a toggle, so it is made only while flying; on foot it would start a flight
    // instead of ending one.
    if (hub::OnIsFlying())
        hub::OnToggleFly();
}

} // namespace

// --- The start ---------------------------------------------------------------------------------

void CinematicEscapeTutorialTrigger::Reflect(engine::TypeBuilder<CinematicEscapeTutorialTrigger>& t) {
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(BoatController);
    ENGINE_FIELD(StaticCamera0);
    ENGINE_FIELD(StaticCamera);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(StartCinematicEvent);
}

void CinematicEscapeTutorialTrigger::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    // This class reads the key but never writes it; the ending trigger does. A ride that is left
    // halfway is therefore offered again on the next load.
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (isComplete) {
        engine::Destroy(gameObject());
        return;
    }
    if (!BoatController)
        LogError("field 'BoatController' is not set; the ride cannot start");
}

void CinematicEscapeTutorialTrigger::TriggerEnter(engine::GameObject*) {
    if (fired_ || isComplete)
        return;
    // Lasts for this load only and is set before any other step, so a second call does not restart
    // the narration or schedule another boat start.
    fired_ = true;
    LogInfo("the boat ride begins");
    Land();
    thisCameraController = RideSteps::Camera();
    if (thisCollider)
        thisCollider->SetEnabled(false);
    if (AudioObject) {
        // Running narration is stopped only when there is a new one to take its place; without
        // AudioObject it plays on.
        if (AudioManager::Instance)
            AudioManager::Instance->OnStopNarration();
        AudioFileObjectClass::PlayNarration(AudioObject.get(), "CinematicEscapeTutorialTrigger");
    }
    RideSteps::Shot(StaticCamera0.Get(), E_CameraTransitions::Lerp);
    // The opening shot has kStartDelay seconds to itself before the boat starts and the second
    // shot replaces it.
    Invoke("StartCinematicEvent", kStartDelay);
}

void CinematicEscapeTutorialTrigger::StartCinematicEvent() {
    // Without a boat there is nothing to start and no ParentingObject to pass to Seat, so the
    // second shot is left out too and the opening one is not replaced here.
    if (!BoatController)
        return;
    BoatController->OnStart();
    RideSteps::Seat(BoatController->ParentingObject.Get());
    RideSteps::Shot(StaticCamera.Get(), E_CameraTransitions::Fade);
}

// --- The end -----------------------------------------------------------------------------------

void CinematicEscapeTutorialEndingTrigger::Reflect(
    engine::TypeBuilder<CinematicEscapeTutorialEndingTrigger>& t) {
    ENGINE_FIELD(ReduzePosition);
    ENGINE_FIELD(BoatController);
    ENGINE_FIELD(StartTrigger);
    ENGINE_HANDLER(TriggerEnter);
}

void CinematicEscapeTutorialEndingTrigger::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    if (!BoatController)
        LogError("field 'BoatController' is not set; no boat is stopped");
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (isComplete) {
        // The boat is also stopped on every load after the ride, because this object is about to
        // go and its trigger will not be there to do it.
        if (BoatController)
            BoatController->OnStop();
        engine::Destroy(gameObject());
        return;
    }
    // Looked at only before the ride: after it the start volume has removed itself.
    if (StartTrigger)
        startKey_ = UniqueID::GetUniqueString(StartTrigger.Get());
    else
        LogError("field 'StartTrigger' is not set; the ride's start volume is offered again after the ride");
}

void CinematicEscapeTutorialEndingTrigger::TriggerEnter(engine::GameObject*) {
    if (isComplete)
        return;
    Land();
    thisCameraController = RideSteps::Camera();
    if (thisCollider)
        thisCollider->SetEnabled(false);
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    // Uses the key worked out in Start, so the start trigger need not exist any more at this
    // point. With StartTrigger unset the key is empty and only this trigger's own completion is
    // saved.
    if (!startKey_.empty())
        Serializer::OnSave(startKey_, true);
    hub::OnDisableCinematicEvent(ReduzePosition.Get());
    if (thisCameraController)
        thisCameraController->OnToggleCinematicDynamic(false, std::vector<engine::GameObject*>{});
    if (BoatController)
        BoatController->OnStop();
    // Saved last, once the cinematic event has been ended with ReduzePosition and the camera and
    // boat have been released, so the stored location is not taken in the middle of the ride.
    hub::OnSavePlayerLocation();
    LogInfo("the boat ride is over");
}

} // namespace brisal
