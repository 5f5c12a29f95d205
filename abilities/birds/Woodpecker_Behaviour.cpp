/*
 * Runs the bird as two modes that hand over to each other, drumming and flying, with the flags
 * isDrumming and isFlying choosing which one Update steps. Start puts the bird on the first
 * landing spot and hooks the drum sound into the "Peck" clips. Drum counts a clock for the idle
 * pose and one for the whole stay, then calls StartFlight, which fixes the end points and switches
 * the mode. Fly moves the bird along them and switches back on landing.
 */
#include "abilities/birds/Woodpecker_Behaviour.h"

#include "core/common/Layers.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Woodpecker_Behaviour)

void Woodpecker_Behaviour::Reflect(engine::TypeBuilder<Woodpecker_Behaviour>& t) {
    ENGINE_FIELD(DrumAudioClips);
    ENGINE_FIELD(LandingSpots);
    ENGINE_FIELD(timerDrumEnd);
    ENGINE_FIELD(timerStateEnd);
    ENGINE_FIELD(thisCurve);
    ENGINE_FIELD(rotationDuration);
    ENGINE_HANDLER(OnPlaySFX);
}

void Woodpecker_Behaviour::Start() {
    gameObject()->SetLayer(layers::kCritters);
    thisAnimator = GetComponent<engine::Animator>();
    view_.Find(*gameObject());
    thisRenderer = view_.renderer();
    // With no first spot the bird keeps the place it was given in the scene, and spotIndex_ stays
    // at its default of 0.
    if (!LandingSpots.empty() && LandingSpots.front()) {
        const engine::Transform* spot = LandingSpots.front()->transform();
        transform()->SetPositionAndRotation(spot->position(), spot->rotation());
        CurrentLandingSpot = LandingSpots.front();
        spotIndex_ = 0;
    }
    AddPeckEvents();
}

void Woodpecker_Behaviour::AddPeckEvents() {
    if (!thisAnimator || !thisAnimator->runtimeAnimatorController())
        return;
    // Clips are shared by every woodpecker playing the controller: the first one adds the event,
    // and the others find it there.
    for (const std::shared_ptr<engine::AnimationClip>& clip : thisAnimator->runtimeAnimatorController()->animationClips()) {
        if (!clip || clip->name() != "Peck" || clip->HasEventAt(kPeckEventTime))
            continue;
        engine::AnimationEvent event;
        event.time = kPeckEventTime;
        // The event finds its method by this text, so it has to match the handler name registered
        // in Reflect.
        event.functionName = "OnPlaySFX";
        clip->AddEvent(event);
    }
}

void Woodpecker_Behaviour::Update() {
    bool visible = true;
    // Only the animator is switched with visibility; the clocks and the flight below run on while
    // the bird is out of view.
    if (view_.Changed(visible)) {
        toggle = !visible;
        if (thisAnimator)
            thisAnimator->SetEnabled(visible);
    }
    const float dt = engine::Time::deltaTime();
    if (isDrumming)
        Drum(dt);
    else if (isFlying)
        Fly(dt);
}

void Woodpecker_Behaviour::Drum(float dt) {
    timerDrum += dt;
    // OnPlaySFX changes the end of this clock but not the clock itself. If 5 s have been counted
    // and a 3 s clip sets the end to 4 s, "Idle" fires at the next call.
    if (timerDrum >= timerDrumEnd) {
        timerDrum = 0.0f;
        if (thisAnimator)
            thisAnimator->SetTrigger("Idle");
    }
    timerState += dt;
    if (timerState < timerStateEnd)
        return;
    // Both clocks restart before StartFlight, which may return without taking off; the bird then
    // stays for another full period of 20 to 29 whole seconds.
    timerState = 0.0f;
    timerDrum = 0.0f;
    timerStateEnd = static_cast<float>(engine::Random::Global().RangeInclusive(20, 29));
    StartFlight();
}

void Woodpecker_Behaviour::StartFlight() {
    // With a single spot there is nowhere else to go: it keeps drumming there.
    const int count = static_cast<int>(LandingSpots.size());
    if (count < 2)
        return;
    // One draw among the other spots, so the choice always ends.
    int next = engine::Random::Global().Range(0, count - 1);
    // The upper bound of the draw is exclusive, and skipping the present index closes the gap.
    // With 4 spots and the bird on spot 1, a draw of 0, 1 or 2 becomes 0, 2 or 3.
    if (next >= spotIndex_)
        ++next;
    engine::GameObject* spot = LandingSpots[static_cast<size_t>(next)].Get();
    if (!spot)
        return;
    // Written only once the spot is known to exist, so a hole in the list leaves the bird drumming
    // with its present index intact.
    spotIndex_ = next;
    CurrentLandingSpot = spot;
    if (thisAnimator)
        thisAnimator->SetTrigger("Fly");

    const engine::Transform* self = transform();
    startPositionLerp = self->position();
    startRotationLerp = self->rotation();
    endPositionLerp = spot->transform()->position();
    endRotationLerp = spot->transform()->rotation();
    // A constant speed makes the time follow from the distance: 20 units at 5 units per second
    // take 4 s. The end points are copied here, so a spot that moves later is not followed.
    positionDuration = engine::VectorMath::Distance(startPositionLerp, endPositionLerp) / kFlightSpeed;
    animationPositionTime = 0.0f;
    animationRotationTime = 0.0f;
    isDrumming = false;
    isFlying = true;
}

void Woodpecker_Behaviour::Fly(float dt) {
    // A flight of no length (two spots at one place) is over at once instead of dividing by zero.
    animationPositionTime = positionDuration > 0.0f ? std::min(1.0f, animationPositionTime + dt / positionDuration) : 1.0f;
    // The turn has its own clock and then holds at 1 while the glide goes on. At 0.25 s, frames of
    // 0.05 s add 0.2 each, so it is done in about five frames.
    animationRotationTime = rotationDuration > 0.0f ? std::min(1.0f, animationRotationTime + dt / rotationDuration) : 1.0f;
    // Both progress values pass through the curve, and the unclamped blends let it overshoot. It
    // has to end at 1 for the bird to land exactly on the spot.
    transform()->SetPositionAndRotation(
        engine::VectorMath::LerpUnclamped(startPositionLerp, endPositionLerp, thisCurve.Evaluate(animationPositionTime)),
        engine::QuaternionMath::SlerpUnclamped(startRotationLerp, endRotationLerp,
                                               thisCurve.Evaluate(animationRotationTime)));
    if (animationPositionTime < 1.0f)
        return;
    animationPositionTime = 0.0f;
    animationRotationTime = 0.0f;
    // timerState was zeroed before takeoff and does not run in flight, so the next stay is counted
    // from the landing.
    isDrumming = true;
    isFlying = false;
    timerDrum = timerDrumEnd; // "Idle" on the next frame
}

void Woodpecker_Behaviour::OnPlaySFX() {
    engine::Random& random = engine::Random::Global();
    const std::shared_ptr<engine::AudioClip>* clip = random.PickOrNull(DrumAudioClips);
    if (!clip || !*clip)
        return;
    wander::PlayAt(*clip, random.Range(0.05f, 0.15f), transform()->position());
    // The limit follows the clip just played: a sound of 2.5 s gives 3.5 s.
    timerDrumEnd = (*clip)->length() + 1.0f;
}

} // namespace brisal
