/*
 * Switches one meerkat between up and down, with toggle true while it is down. Update does the
 * switching when timer reaches timerEnd, but only while the renderer is visible and the group is
 * triggered; otherwise the timer stands still. A noise shortens the wait, sets madeNoise and
 * brings a hidden meerkat up through a delayed call. PopUp and Duck each play a sound, set the
 * animator's trigger, change whether the meerkat can be scanned and flip toggle, so they must be
 * called only in the matching state.
 */
#include "abilities/small/MeerkatInHole_Generic.h"

#include "abilities/scan/ScanableObject.h"
#include "abilities/small/MeerkatInHole_Generic_Controller.h"
#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/sound/AudioManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MeerkatInHole_Generic)

void MeerkatInHole_Generic::Reflect(engine::TypeBuilder<MeerkatInHole_Generic>& t) {
    ENGINE_FIELD(thisRotator);
    ENGINE_FIELD(AppearClip);
    ENGINE_FIELD(DisturbedClip);
    ENGINE_FIELD(HideClip);
    ENGINE_FIELD(thisAnimator);
    ENGINE_FIELD(ThisScannableObject);
    ENGINE_FIELD(toggle);
    ENGINE_FIELD(volume);
    // The handlers are reached by name, three through the controller's broadcasts and OnNoiseDelay
    // through Invoke, so a renamed method needs its string changed too.
    ENGINE_HANDLER(OnEntered);
    ENGINE_HANDLER(OnExited);
    ENGINE_HANDLER(OnNoise);
    ENGINE_HANDLER(OnNoiseDelay);
}

void MeerkatInHole_Generic::Awake() {
    thisRenderer = GetComponentInChildren<engine::Renderer>();
    if (thisAnimator)
        thisAnimator->cullingMode = engine::AnimatorCullingMode::CullUpdateTransforms;
    engine::Random& random = engine::Random::Global();
    timerEnd = random.Range(5.0f, 25.0f);
    engine::Transform* self = transform();
    self->SetPosition(self->position() + engine::Vector3(0.0f, -0.1f, 0.0f));
    self->SetRotation(engine::QuaternionMath::Euler(0.0f, static_cast<float>(random.RangeInclusive(0, 359)), 0.0f));
    // An even chance flips the starting state, so a group does not begin all up or all down. With
    // toggle at its default of false, the flip sends the meerkat down and makes it unscannable.
    if (random.RangeInclusive(0, 1) == 0) {
        toggle = !toggle;
        if (thisAnimator)
            thisAnimator->SetTrigger("GoBack");
        SetScannable(false);
    }
}

void MeerkatInHole_Generic::OnEntered(MeerkatInHole_Generic_Controller*) {
    isTriggered = true;
}

void MeerkatInHole_Generic::OnExited(MeerkatInHole_Generic_Controller*) {
    isTriggered = false;
}

// Restarting the timer with a short limit keeps a meerkat that is already up in view for 3 to 4 s
// more. One that is down comes up after its own random delay, so a group does not rise in one
// frame.
void MeerkatInHole_Generic::OnNoise(MeerkatInHole_Generic_Controller*) {
    engine::Random& random = engine::Random::Global();
    timer = 0.0f;
    timerEnd = random.Range(3.0f, 4.0f);
    madeNoise = true;
    if (toggle)
        Invoke("OnNoiseDelay", random.Range(0.0f, 0.5f));
}

void MeerkatInHole_Generic::OnNoiseDelay() {
    madeNoise = true;
    // Two noises within half a second queue two calls: only the first brings the meerkat up, or the
    // second would count it as down again while it stands in view.
    if (!toggle)
        return;
    PopUp(DisturbedClip);
}

void MeerkatInHole_Generic::Update() {
    engine::Renderer* renderer = thisRenderer.Get();
    engine::Animator* animator = thisAnimator.Get();
    // Out of view the animator is switched off and the method returns early, so the timer and a
    // pending noise reaction wait until the meerkat is seen again.
    if (renderer && !renderer->isVisible()) {
        if (animator && animator->enabled())
            animator->SetEnabled(false);
        return;
    }
    if (animator && !animator->enabled())
        animator->SetEnabled(true);
    if (!isTriggered)
        return;

    const float dt = engine::Time::deltaTime();
    // The noise reaction is tested first, so a scan cannot cut it short. Otherwise a scan moves
    // the timer to its limit: at 12 of 20 s it jumps to 20, and the frame time added below carries
    // it over.
    if (madeNoise)
        LookAtReduze(dt);
    else if (ThisScannableObject && ThisScannableObject->BeingScanned)
        timer = timerEnd; // a scanned meerkat ducks in this frame

    timer += dt;
    if (timer < timerEnd)
        return;
    timer = 0.0f;
    timerEnd = engine::Random::Global().Range(5.0f, 25.0f);
    if (toggle)
        PopUp(AppearClip);
    else
        Duck();
}

void MeerkatInHole_Generic::LookAtReduze(float dt) {
    engine::GameObject* rotator = thisRotator.Get();
    const ReduzeLocations* anchors = hub::ReduzeLocation();
    const engine::GameObject* head = anchors ? anchors->Head.Get() : nullptr;
    if (!rotator || !head)
        return;
    engine::Transform* turn = rotator->transform();
    engine::Vector3 look = head->transform()->position() - turn->position();
    look.y = 0.0f; // the head taken at the rotator's own height
    // Without a horizontal direction, as when the head is straight above the rotator, there is no
    // facing to compute.
    if (glm::dot(look, look) < 1e-8f)
        return;
    const engine::Quaternion goal = engine::QuaternionMath::LookRotation(look);
    // The turning speed is 2 radians per second, converted to degrees: about 115 per second, or
    // 2.3 in a frame of 0.02 s.
    turn->SetRotation(
        engine::QuaternionMath::RotateTowards(turn->rotation(), goal, 2.0f * dt * engine::Mathf::Rad2Deg));
}

void MeerkatInHole_Generic::PopUp(const std::shared_ptr<engine::AudioClip>& clip) {
    Sound(clip);
    if (thisAnimator)
        thisAnimator->SetTrigger("Appear");
    SetScannable(true);
    toggle = !toggle;
}

void MeerkatInHole_Generic::Duck() {
    // Ends the noise reaction; from the next time it comes up, a scan makes the meerkat duck
    // again.
    madeNoise = false;
    Sound(HideClip);
    if (thisAnimator)
        thisAnimator->SetTrigger("GoBack");
    SetScannable(false);
    toggle = !toggle;
}

void MeerkatInHole_Generic::SetScannable(bool value) {
    if (ThisScannableObject)
        ThisScannableObject->Scanable = value;
}

void MeerkatInHole_Generic::Sound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, volume, transform()->position(), {.pitchShift = true});
}

} // namespace brisal
