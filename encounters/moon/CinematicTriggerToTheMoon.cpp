/*
 * Drives the cart ride to the moon. TriggerEnter closes the cart and schedules Delay, which seats
 * Reduze, starts both paths and sets riding; from then on Update calls Ride each frame. Ride
 * steers by the cart's position along CogsPath2: it speeds up, brakes, starts the second glide and
 * narration past half-way, and calls Arrive at the end. Arrive undoes what the ride took: Reduze's
 * seat, the hidden game UI and the shot.
 */
#include "encounters/moon/CinematicTriggerToTheMoon.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/Hub.h"
#include "characters/hud/UIManager.h"
#include "core/sound/AudioFileObjectClass.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PathAnimator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerToTheMoon)

namespace {
constexpr float kSeatDelay = 1.0f;
constexpr float kSecondGlide = 4.0f;
} // namespace

void CinematicTriggerToTheMoon::Reflect(engine::TypeBuilder<CinematicTriggerToTheMoon>& t) {
    ENGINE_FIELD(CogsPath1);
    ENGINE_FIELD(CogsPath2);
    ENGINE_FIELD(ReduzeLocation);
    ENGINE_FIELD(MinecartAnimator);
    ENGINE_FIELD(AudioObject2);
    ENGINE_FIELD(LerpLocation2);
    ENGINE_FIELD(thisCurve2);
    ENGINE_FIELD(multiPlier);
    ENGINE_HANDLER(Delay);
}

void CinematicTriggerToTheMoon::Start() {
    CinematicVolume::Start();
    if (CogsPath2)
        CogsPath2->SetNormalizedPosition(1.0f);
    else
        LogError("field 'CogsPath2' is not set; the cart does not ride");
    if (!ReduzeLocation)
        LogError("field 'ReduzeLocation' is not set; Reduze is not seated in the cart");
    if (!LerpLocation)
        LogError("field 'LerpLocation' is not set; the cart rides without the camera's glide");
    if (!AudioObject2)
        LogError("field 'AudioObject2' is not set; the half-way narration is skipped");
}

void CinematicTriggerToTheMoon::TriggerEnter(engine::GameObject*) {
    if (!FirstEntry())
        return;
    if (MinecartAnimator)
        MinecartAnimator->SetTrigger("Close");
    Enter();
    // A volume with EndCinematic but no narration gets no ride; in the other cases the cart leaves
    // one second after "Close".
    if (AudioObject || !EndCinematic)
        Invoke("Delay", kSeatDelay);
}

void CinematicTriggerToTheMoon::Delay() {
    LogInfo("the cart leaves");
    hub::OnEnableCinematicEvent(ReduzeLocation.Get());
    if (CogsPath1) {
        // The first path runs backwards, from its end with a negative bias, while the cart's own
        // path runs forwards from 0.
        CogsPath1->SetSpeedBias(-0.01f);
        CogsPath1->SetNormalizedPosition(1.0f);
        CogsPath1->Play();
    }
    if (CogsPath2) {
        CogsPath2->SetSpeedBias(0.001f);
        CogsPath2->SetNormalizedPosition(0.0f);
        CogsPath2->Play();
        // The ride starts only now: until the cart is set back to the start of its path it stands
        // at its end, where the ride would take it as arrived.
        riding = true;
    }
}

void CinematicTriggerToTheMoon::Update() {
    const float dt = engine::Time::deltaTime();
    if (isTriggered && LerpLocation && FixedCameraPosition)
        glide.Step(*FixedCameraPosition, *LerpLocation, thisCurve, dt, duration);
    if (!riding)
        return;
    // Repeated on each frame of the ride. On the last one Arrive runs after this call and clears
    // riding, so the normal UI it brings back is not hidden again.
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnForceHideGameUI();
    Ride(dt);
}

// CogsPath2 is used without a check, which relies on Delay setting riding only when that path is
// set.
void CinematicTriggerToTheMoon::Ride(float dt) {
    engine::PathAnimator& cart = *CogsPath2;
    const float position = cart.normalizedPosition();
    // With a multiPlier of 1 the bias gains 0.0001 a second, from 0.001 to 0.002 in ten seconds if
    // kTopBias allows it. Braking takes off 0.0015 a second, fifteen times as fast, and the max
    // stops it at kFloorBias. The top is tested before the step is added, so the bias can pass it
    // by one frame's gain.
    if (cart.speedBias() < kTopBias && position < kBrakeFrom)
        cart.SetSpeedBias(cart.speedBias() + dt * 0.0001f * multiPlier);
    if (position > kBrakeFrom)
        cart.SetSpeedBias(std::max(kFloorBias, cart.speedBias() + dt * -0.0015f * multiPlier));
    // The position stays past half-way for the rest of the ride; narrationDone makes this happen
    // once.
    if (position > kHalfWay && !narrationDone)
        NewLerp();
    if (position >= 1.0f)
        Arrive();
}

void CinematicTriggerToTheMoon::NewLerp() {
    narrationDone = true;
    LogInfo("half-way to the moon");
    if (LerpLocation2) {
        // Restarts the glide from where the camera is now, so the view does not jump when the
        // target changes in mid-ride. Without LerpLocation2 the first glide is left as it is and
        // just the narration is played.
        glide.time = 0.0f;
        if (engine::Camera* camera = hub::MainCamera()) {
            glide.startingPos = camera->transform()->position();
            glide.startingRot = camera->transform()->rotation();
        }
        LerpLocation = LerpLocation2;
        duration = kSecondGlide;
        thisCurve = thisCurve2;
        // Raised here as well, so the second glide runs even if the first had not been released
        // yet; it still needs the viewpoint that Update moves.
        isTriggered = static_cast<bool>(FixedCameraPosition);
    }
    CinematicSteps::Narrate(*this, AudioObject2.get());
}

void CinematicTriggerToTheMoon::Arrive() {
    riding = false;
    // Stops the glide before the shot is given back, even if its four seconds are not over.
    isTriggered = false;
    LogInfo("the cart arrives");
    if (MinecartAnimator)
        MinecartAnimator->SetTrigger("ReduzeArrive");
    hub::OnDisableCinematicEvent(ReduzeLocation.Get());
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnForceNormalGameUI();
    CinematicSteps::EndFixedShot(thisCameraController.Get(), E_CameraTransitions::Lerp);
}

} // namespace brisal
