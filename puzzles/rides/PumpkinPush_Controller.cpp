/*
 * Handles a pumpkin pushed down a path and the boat ride that replaces it. In the first class the
 * ability marker starts the slide, Update waits for the path's end, and ShowRide then swaps the
 * two object groups. In the second, OnStart and OnStop bound the ride while Update draws the boat
 * after Target, which the path moves. Each class saves its own end under its own key and, when
 * that is set at load, puts its path straight at the end.
 */
#include "puzzles/rides/PumpkinPush_Controller.h"

#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/Hub.h"
#include "puzzles/melody/MelodyVoice.h"

#include "engine/animation/PathAnimator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(PumpkinPush_Controller)
ENGINE_REGISTER_COMPONENT(PumkingBoatController)

// --- The push ----------------------------------------------------------------------------------

void PumpkinPush_Controller::Reflect(engine::TypeBuilder<PumpkinPush_Controller>& t) {
    ENGINE_FIELD(BoatPath);
    ENGINE_FIELD(CinematicCamera);
    ENGINE_FIELD(GoToLocationMark);
    ENGINE_FIELD(ThisPuzzle);
    ENGINE_FIELD(PumpkinBoatRidePuzzle);
    ENGINE_FIELD(WaterSplash);
    ENGINE_FIELD(WaterSplashLocation);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(SplashSound);
}

void PumpkinPush_Controller::Start() {
    key_.Of(*this);
    if (!BoatPath)
        LogError("field 'BoatPath' is not set; the push moves nothing");
    if (!PumpkinBoatRidePuzzle)
        LogError("field 'PumpkinBoatRidePuzzle' is not set; no boat ride follows the push");
    // The ride's group is hidden first, whatever was saved; ShowRide below brings it back when the
    // push is already done.
    if (PumpkinBoatRidePuzzle)
        PumpkinBoatRidePuzzle->SetActive(false);
    isComplete = key_.LoadBool(*this);
    // isComplete is already true here, so Update returns early and neither saves nor logs the
    // finished slide again.
    if (isComplete) {
        LogInfo("loaded pushed");
        if (BoatPath)
            BoatPath->SetNormalizedPosition(1.0f);
        ShowRide();
    }
}

void PumpkinPush_Controller::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, GoToLocationMark.Get(), "GoToLocationMark", _marker);
}

void PumpkinPush_Controller::OnTriggerAbility() {
    hub::OnPushByObject();
}

void PumpkinPush_Controller::OnActivateAbility(engine::Component*) {
    // The marker re-arms after its time-out; the pumpkin slides once.
    if (isComplete || pushed_ || !BoatPath)
        return;
    // Covers the time of the slide, when isComplete is still false. It is not saved, so after a
    // load in mid-slide the pumpkin can be pushed again.
    pushed_ = true;
    LogInfo("pushed into the water");
    BoatPath->Play();
    RideSteps::Shot(CinematicCamera.Get(), E_CameraTransitions::Fade, kShotSeconds);
    // The splash comes 2 s into the slide, well within the 8 s shot.
    Invoke("SplashSound", kSplashDelay);
}

void PumpkinPush_Controller::SplashSound() {
    MelodyVoice::PlayAt(WaterSplash, WaterSplashLocation.Get(), kSplashVolume);
}

void PumpkinPush_Controller::Update() {
    // Polls for the path standing exactly at its end. isComplete is set right after, so the save
    // and the swap happen once.
    if (isComplete || !BoatPath || BoatPath->normalizedPosition() != 1.0f)
        return;
    isComplete = true;
    key_.Save(*this, true);
    LogInfo("afloat: the boat ride is ready");
    ShowRide();
}

// Called at the end of the slide and at load. Either group may be unset; the other is still
// switched.
void PumpkinPush_Controller::ShowRide() {
    if (PumpkinBoatRidePuzzle)
        PumpkinBoatRidePuzzle->SetActive(true);
    if (ThisPuzzle)
        ThisPuzzle->SetActive(false);
}

// --- The boat ----------------------------------------------------------------------------------

void PumkingBoatController::Reflect(engine::TypeBuilder<PumkingBoatController>& t) {
    ENGINE_FIELD(BoatPath);
    ENGINE_FIELD(Target);
    ENGINE_FIELD(ParentingObject);
    ENGINE_FIELD(lerpSpeed);
    ENGINE_HANDLER(OnStart);
    ENGINE_HANDLER(OnStop);
}

void PumkingBoatController::Start() {
    key_.Of(*this);
    if (!BoatPath || !Target)
        LogError("fields 'BoatPath' and 'Target' must both be set; the boat cannot sail");
    // Reported, but no reason to stop: no method of this class needs the seat to move the boat.
    if (!ParentingObject)
        LogError("field 'ParentingObject' is not set; Reduze has no seat in the boat");
    isComplete = key_.LoadBool(*this);
    if (isComplete) {
        LogInfo("loaded at the end of its ride");
        AtEnd();
    }
}

// The path goes to its end before Target is read, because the path is what moves Target.
void PumkingBoatController::AtEnd() {
    if (BoatPath)
        BoatPath->SetNormalizedPosition(1.0f);
    if (Target)
        transform()->SetPosition(Target->transform()->position());
}

// Sets the path back to 0 whatever isComplete says, so a call after a finished ride starts it from
// the beginning.
void PumkingBoatController::OnStart() {
    if (!BoatPath)
        return;
    BoatPath->Play();
    BoatPath->SetNormalizedPosition(0.0f);
    BoatPath->speedFactor = kRideSpeed;
    isAnimating = true;
    LogInfo("sails");
}

void PumkingBoatController::Update() {
    if (!isAnimating || !Target)
        return;
    // Closes a share of the gap each frame, so the boat trails Target smoothly: at 0.02 s and
    // lerpSpeed 1.5 the share is 0.03, and a gap of 10 units shrinks by 0.3.
    transform()->SetPosition(engine::VectorMath::Lerp(
        transform()->position(), Target->transform()->position(), engine::Time::deltaTime() * lerpSpeed));
}

void PumkingBoatController::OnStop() {
    // Created again where it was first placed, the boat saves under the key of that place.
    key_.Save(*this, true);
    isComplete = true;
    isAnimating = false;
    // The path's position is not checked before this; whatever way the boat still lags behind is
    // covered in one jump. isAnimating is already off, so Update no longer moves it.
    AtEnd();
    LogInfo("at the end of its ride");
}

} // namespace brisal
