/*
 * Runs a cart back and forth between the two ends of a path and keeps the stop it reached. The
 * triggers at the stops call OnActivateCart and OnDeactivateCart, which open and close the cart
 * while it rests. OnUse shows the stop's camera and, after a delay, CartMoveDirectionDelay seats
 * Reduze and sets the path going; Update then watches the path's position and finishes the ride.
 * `moving` shuts out the triggers and the use panel during the ride, and atEndLocation changes
 * meaning with it, from the stop the cart is at to the stop it goes to.
 */
#include "puzzles/rides/CartTrack.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "core/sound/AudioManager.h"
#include "puzzles/melody/MelodyVoice.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PathAnimator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavMeshObstacle.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CartTrack)
ENGINE_REGISTER_COMPONENT(ActivateCartTrigger)

void CartTrack::Reflect(engine::TypeBuilder<CartTrack>& t) {
    ENGINE_FIELD(CartMove);
    ENGINE_FIELD(CartSpeed);
    ENGINE_FIELD(ReduzePosition);
    ENGINE_FIELD(StaticCamera);
    ENGINE_FIELD(StaticCameraStart);
    ENGINE_FIELD(StaticCameraEnd);
    ENGINE_FIELD(MyAnimator);
    ENGINE_FIELD(StartTrigger);
    ENGINE_FIELD(EndTrigger);
    ENGINE_FIELD(TransformAudio);
    ENGINE_FIELD(CartMovingAudio);
    ENGINE_HANDLER(OnUse);
    // CanGoIn and CartMoveDirectionDelay are also passed to Invoke as strings, so a rename must
    // change those calls too.
    ENGINE_HANDLER(CanGoIn);
    ENGINE_HANDLER(CartMoveDirectionDelay);
}

void CartTrack::Start() {
    key_.Of(*this);
    if (!CartMove)
        LogError("field 'CartMove' is not set; the cart cannot ride");
    // Gives each stop's trigger its way back to this cart. A stop that is unset or has no trigger
    // component is reported, and the other one is still connected.
    for (engine::GameObject* stop : {StartTrigger.Get(), EndTrigger.Get()}) {
        ActivateCartTrigger* trigger = stop ? stop->GetComponent<ActivateCartTrigger>() : nullptr;
        if (trigger)
            trigger->OnConnect(this);
        else
            LogError("field '{}' has no ActivateCartTrigger; that stop does not open the cart",
                     stop == EndTrigger.Get() ? "EndTrigger" : "StartTrigger");
    }
    // A saved 1 or 2 puts the cart at that stop, open, through the same methods that end a ride;
    // they write the same value again. Any other value starts the cart closed.
    saveState = key_.LoadInt(*this);
    if (saveState == 2)
        CompleteLocationStart();
    else if (saveState == 1)
        CompleteLocationEnd();
    else
        OnDeactivateCart();
    if (saveState == 1 || saveState == 2)
        LogInfo("waits at the {} stop", saveState == 1 ? "end" : "start");
}

void CartTrack::SetObstacles(bool blocking) {
    for (engine::GameObject* stop : {StartTrigger.Get(), EndTrigger.Get()})
        if (auto* obstacle = stop ? stop->GetComponent<engine::NavMeshObstacle>() : nullptr)
            obstacle->SetEnabled(blocking);
}

void CartTrack::PlayTransform() {
    MelodyVoice::PlayAt(TransformAudio, ReduzePosition.Get(), kTransformVolume);
}

void CartTrack::CompleteLocationEnd() {
    key_.Save(*this, 1);
    if (CartMove) {
        // Position 1 is the end stop. The speed factor of 0 keeps the cart there until
        // CartMoveDirectionDelay sets a new one.
        CartMove->SetNormalizedPosition(1.0f);
        CartMove->speedFactor = 0.0f;
    }
    if (MyAnimator)
        MyAnimator->SetBool("Activate", true);
    atEndLocation = true;
}

void CartTrack::CompleteLocationStart() {
    key_.Save(*this, 2);
    if (CartMove) {
        CartMove->SetNormalizedPosition(0.0f);
        CartMove->speedFactor = 0.0f;
    }
    if (MyAnimator)
        MyAnimator->SetBool("Activate", true);
    atEndLocation = false;
}

void CartTrack::OnActivateCart() {
    if (moving)
        return;
    if (MyAnimator)
        MyAnimator->SetBool("Activate", true);
    PlayTransform();
    // Not cancelled by leaving: the stops still let Reduze in when the 3 s have passed.
    Invoke("CanGoIn", kCanGoInDelay);
}

void CartTrack::CanGoIn() {
    SetObstacles(false);
}

// Closing blocks both stops at once, while opening lets Reduze in only after the delay. During a
// ride the call is ignored, so leaving a stop's trigger on the cart does not close it.
void CartTrack::OnDeactivateCart() {
    if (moving)
        return;
    if (MyAnimator)
        MyAnimator->SetBool("Activate", false);
    SetObstacles(true);
    PlayTransform();
}

void CartTrack::OnUse() {
    if (moving)
        return;
    // atEndLocation still names the stop the cart stands at; it is turned round only when the cart
    // departs, so this picks the camera of the departure stop.
    RideSteps::Shot(atEndLocation ? StaticCameraEnd.Get() : StaticCameraStart.Get(),
                    E_CameraTransitions::Lerp);
    Invoke("CartMoveDirectionDelay", kDepartDelay);
}

void CartTrack::CartMoveDirectionDelay() {
    if (!CartMove)
        return;
    // Puts the path exactly on the departure end and turns atEndLocation into the destination,
    // which Update tests against. From the end stop with CartSpeed 1, the cart runs from position
    // 1 at factor -1 towards 0.
    if (atEndLocation) {
        CartMove->SetNormalizedPosition(1.0f);
        CartMove->speedFactor = -CartSpeed;
        atEndLocation = false;
    } else {
        CartMove->SetNormalizedPosition(0.0f);
        CartMove->speedFactor = CartSpeed;
        atEndLocation = true;
    }
    RideSteps::Seat(ReduzePosition.Get());
    RideSteps::Shot(StaticCamera.Get(), E_CameraTransitions::Fade);
    if (CartMovingAudio && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(CartMovingAudio, kMovingVolume);
    CartMove->Play();
    moving = true;
    LogInfo("rides to the {} stop", atEndLocation ? "end" : "start");
}

void CartTrack::Update() {
    if (!thisCameraController)
        thisCameraController = RideSteps::Camera();
    if (!thisCameraController || !moving || !CartMove)
        return;
    const float at = CartMove->normalizedPosition();
    // The ride ends on exact equality, so the path has to come to rest on 0 or 1 itself. The
    // departure end cannot match: a ride to the end stop starts at 0 and waits for 1.
    if (!(atEndLocation ? at == 1.0f : at == 0.0f))
        return;
    // Reduze leaves the seat before the player location is saved below, and the stop is saved by
    // the CompleteLocation call in between.
    RideSteps::Release(ReduzePosition.Get());
    SetObstacles(false);
    moving = false;
    RideSteps::EndShot();
    if (atEndLocation)
        CompleteLocationEnd();
    else
        CompleteLocationStart();
    hub::OnSavePlayerLocation();
    LogInfo("at the {} stop", atEndLocation ? "end" : "start");
}

void ActivateCartTrigger::Reflect(engine::TypeBuilder<ActivateCartTrigger>& t) {
    ENGINE_FIELD(carTrackScript);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void ActivateCartTrigger::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
}

// The entering object is not looked at here. Until carTrackScript is set, as a field or by
// CartTrack::Start, the call does nothing.
void ActivateCartTrigger::TriggerEnter(engine::GameObject*) {
    if (carTrackScript)
        carTrackScript->OnActivateCart();
}

void ActivateCartTrigger::TriggerExit(engine::GameObject*) {
    if (carTrackScript)
        carTrackScript->OnDeactivateCart();
}

} // namespace brisal
