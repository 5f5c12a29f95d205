/*
 * Runs a chase between two components, a rock and a bird. The rock's trigger starts Arrival, which
 * shakes the rock and sends the bird off to spot 1. From then on Reduze's ability makes the bird
 * hop between landing spots, the direction depending on which side Reduze stands. When it lands on
 * spot 0, the bird calls OnPuzzelSucces on the rock, and Completion plays the fall, sends the bird
 * away again and saves. A saved rock skips all this: Start calls PuzzleComplete, which sets the
 * end state without shots or waits.
 */
#include "puzzles/creatures/Puzzle_Woodpecker.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "characters/movement/PlayerMovementController.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "core/common/Layers.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_Woodpecker)
ENGINE_REGISTER_COMPONENT(Puzzle_Woodpecker_Behaviour)

namespace {
const engine::Name kShake("Shake");
const engine::Name kStopShake("StopShake");
const engine::Name kFall("Fall");
const engine::Name kFly("Fly");
const engine::Name kIdle("Idle");
/// Flights shorter than this go nowhere.
constexpr float kNoWay = 1e-4f;
} // namespace

// --- the rock -------------------------------------------------------------------------------------

void Puzzle_Woodpecker::Reflect(engine::TypeBuilder<Puzzle_Woodpecker>& t) {
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(ThisWoodPecker);
    ENGINE_FIELD(ReduzeLocation);
    ENGINE_FIELD(RockAnimator);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(OnPuzzelSucces);
    ENGINE_HANDLER(PuzzleComplete);
}

void Puzzle_Woodpecker::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    triggerCollider = GetComponent<engine::Collider>();
    if (!ThisWoodPecker)
        LogError("field 'ThisWoodPecker' is not set; no bird leads the way back to the rock");
    if (PuzzleSteps::Load(*this)) {
        // Set before PuzzleComplete, so TriggerEnter and OnPuzzelSucces already refuse to act
        // should the bird or the volume report something later.
        isComplete = true;
        LogInfo("loaded complete: the rock lies fallen");
        PuzzleComplete();
    }
}

void Puzzle_Woodpecker::TriggerEnter() {
    // The volume acts once; a rock already down has nothing to show.
    if (arrived_ || isComplete || succeeded_)
        return;
    arrived_ = true;
    StartCoroutine(Arrival());
}

// Overlaps with Completion if the bird is brought back quickly, which is why succeeded_ is tested
// again before the shot is ended.
engine::Routine Puzzle_Woodpecker::Arrival() {
    PuzzleSteps::Switch(triggerCollider.Get(), false);
    LogInfo("the rock shakes; the woodpecker takes off");
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Lerp,
                      0);
    PuzzleSteps::Trigger(RockAnimator.Get(), kShake);
    co_await engine::WaitForSeconds(kFlyAwayAfter);
    if (ThisWoodPecker)
        ThisWoodPecker->OnFlyAway();
    co_await engine::WaitForSeconds(kStopShakeAfter);
    PuzzleSteps::Trigger(RockAnimator.Get(), kStopShake);
    co_await engine::WaitForSeconds(kArrivalShotRest);
    // The chase may already have ended while the shot held: its own shot then stands.
    if (!succeeded_)
        PuzzleSteps::EndShot(*this, E_CameraTransitions::Lerp);
}

void Puzzle_Woodpecker::OnPuzzelSucces() {
    // One fall: a second landing on the rock (or one after the load) changes nothing.
    if (succeeded_ || isComplete)
        return;
    // isComplete is set at the very end of Completion, so this flag is what blocks a second
    // landing while the fall is still playing.
    succeeded_ = true;
    StartCoroutine(Completion());
}

// Destroys the marker component and leaves the bird itself alive, so it can still fly off
// afterwards.
void Puzzle_Woodpecker::RemoveBirdAbility() {
    if (!ThisWoodPecker)
        return;
    if (ReduzeAbility_Object* marker = ThisWoodPecker->GetComponent<ReduzeAbility_Object>())
        engine::Destroy(marker);
}

engine::Routine Puzzle_Woodpecker::Completion() {
    LogInfo("the woodpecker is back on the rock");
    // Done before the waits below, so that no new noise sends the bird elsewhere while the rock is
    // shaking and falling.
    RemoveBirdAbility();
    // Reached before Reduze came near, the volume has nothing left to start.
    PuzzleSteps::Switch(triggerCollider.Get(), false);
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Lerp,
                      0);
    if (PlayerMovementController* movement = hub::ReduzeMovement())
        if (ReduzeLocation)
            movement->SetGroundDestination(ReduzeLocation->transform()->position(),
                                           ReduzeLocation->transform()->rotation(), false);
    PuzzleSteps::Trigger(RockAnimator.Get(), kShake);
    // The wait before the fall grows with the distance from the main camera to the shot's mark, so
    // the camera has time to get there: twice the distance doubles it, within kGlideMin and
    // kGlideMax. Without a camera or a mark the minimum is used.
    float glide = kGlideMin;
    if (const engine::Camera* camera = engine::Camera::main(); camera && CameraStaticLocation)
        glide = std::clamp(engine::VectorMath::Distance(CameraStaticLocation->transform()->position(),
                                                        camera->transform()->position()) /
                               kGlideSpeed,
                           kGlideMin, kGlideMax);
    co_await engine::WaitForSeconds(glide + kBeforeFall);
    LogInfo("the rock falls");
    PuzzleSteps::Trigger(RockAnimator.Get(), kFall);
    PuzzleSteps::Shake(*this, 1.0f);
    // Sends the bird from spot 0 to spot 1 as the rock drops. Landing there does not report
    // success, so no second completion follows.
    if (ThisWoodPecker)
        ThisWoodPecker->OnFlyAway();
    co_await engine::WaitForSeconds(1.0f);
    if (CameraController* camera = PuzzleSteps::Camera())
        camera->OnShakeBig(1.0f);
    co_await engine::WaitForSeconds(4.0f);
    PuzzleSteps::EndShot(*this, E_CameraTransitions::Lerp);
    isComplete = true;
    // Written last, 5 s after the fall begins; a scene left earlier has not recorded the solved
    // state.
    PuzzleSteps::Save(*this, true);
}

void Puzzle_Woodpecker::PuzzleComplete() {
    PuzzleSteps::Trigger(RockAnimator.Get(), kFall);
    PuzzleSteps::Switch(triggerCollider.Get(), false);
    if (ThisWoodPecker)
        ThisWoodPecker->OnFlyAway();
    RemoveBirdAbility();
}

// --- the bird -------------------------------------------------------------------------------------

void Puzzle_Woodpecker_Behaviour::Reflect(engine::TypeBuilder<Puzzle_Woodpecker_Behaviour>& t) {
    ENGINE_FIELD(thisController);
    ENGINE_FIELD(LandingSpots);
    ENGINE_FIELD(DrumAudioClips);
    ENGINE_FIELD(timerDrumEnd);
    ENGINE_FIELD(thisCurve);
    ENGINE_FIELD(rotationDuration);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnFly);
    ENGINE_HANDLER(OnFlyAway);
    ENGINE_HANDLER(OnPlaySFX);
}

// Answers null both for an index out of range and for an empty entry, so callers can pass the -1
// of CurrentSpotIndex or NextSpot without a check of their own.
engine::GameObject* Puzzle_Woodpecker_Behaviour::Spot(int index) const {
    if (index < 0 || index >= static_cast<int>(LandingSpots.size()))
        return nullptr;
    return LandingSpots[static_cast<size_t>(index)].Get();
}

// Compares by object; if one object is listed twice, the lower index is returned.
int Puzzle_Woodpecker_Behaviour::CurrentSpotIndex() const {
    if (!CurrentLandingSpot)
        return -1;
    for (size_t i = 0; i < LandingSpots.size(); ++i)
        if (LandingSpots[i].Get() == CurrentLandingSpot.Get())
            return static_cast<int>(i);
    return -1;
}

// The route between the spots. From spot 1, Reduze on the left sends the bird to 0, the rock, and
// on the right to 2. From 2, left leads to 3 and right back to 1; from 3 either side leads back to
// 2. Spot 0 maps to itself, so a noise there makes the bird land on the rock again at once.
int Puzzle_Woodpecker_Behaviour::NextSpot(int spot, bool reduzeOnLeft) {
    switch (spot) {
    case 0:
        return 0;
    case 1:
        return reduzeOnLeft ? 0 : 2;
    case 2:
        return reduzeOnLeft ? 3 : 1;
    case 3:
        return 2;
    default:
        return -1;
    }
}

void Puzzle_Woodpecker_Behaviour::Start() {
    thisAnimator = GetComponent<engine::Animator>();
    int missing = 0;
    // A list that is too short and an empty entry both count as missing, since Spot returns null
    // for either.
    for (int i = 0; i < kSpots; ++i)
        missing += Spot(i) == nullptr;
    if (missing > 0)
        LogError("field 'LandingSpots' holds {} of its {} spots; the flights to the missing ones are skipped",
                 kSpots - missing, kSpots);
    if (engine::GameObject* rock = Spot(0))
        transform()->SetPositionAndRotation(rock->transform()->position(), rock->transform()->rotation());
    AddSFXEvents();
    // A rock loaded fallen may have sent the bird off before its own first frame: the flight then
    // starts again from the rock.
    if (isFlying) {
        // thisAnimator is set and the bird has been put at the rock by now, so the "Fly" trigger,
        // the start pose and the duration are all taken afresh.
        OnFly();
        return;
    }
    CurrentLandingSpot = Spot(0);
    isDrumming = true;
}

void Puzzle_Woodpecker_Behaviour::AddSFXEvents() {
    if (!thisAnimator || !thisAnimator->runtimeAnimatorController())
        return;
    // The clips are shared by every animator playing the controller: the first bird adds the
    // event, the others find it there.
    for (const std::shared_ptr<engine::AnimationClip>& clip :
         thisAnimator->runtimeAnimatorController()->animationClips()) {
        if (!clip || clip->name() != "Peck" || clip->HasEventAt(kPeckEventTime))
            continue;
        engine::AnimationEvent event;
        event.time = kPeckEventTime;
        // Has to match the handler name registered in Reflect.
        event.functionName = "OnPlaySFX";
        clip->AddEvent(event);
    }
}

// Plays a random clip and spaces the next peck by it: after a clip of 2 s, "Idle" is sent again 3
// s after the last time. If no clip is found, the previous spacing stays.
void Puzzle_Woodpecker_Behaviour::OnPlaySFX() {
    engine::Random& random = engine::Random::Global();
    const std::shared_ptr<engine::AudioClip>* clip = random.PickOrNull(DrumAudioClips);
    if (!clip || !*clip)
        return;
    PuzzleSteps::PlayAt(*clip, transform()->position(), random.Range(0.3f, 0.5f));
    timerDrumEnd = (*clip)->length() + 1.0f;
}

void Puzzle_Woodpecker_Behaviour::OnActivateAbility(ReduzeAbility_Object*) {
    const engine::GameObject* root = PuzzleSteps::ReduzeRoot();
    if (!root)
        return;
    // Measured in the bird's own frame, so left depends on how it is turned, which after a landing
    // is the spot's rotation. Exactly 0 counts as right.
    const bool left = transform()->InverseTransformPoint(root->transform()->position()).x < 0.0f;
    // CurrentLandingSpot changes at take-off, so in mid-flight this is the spot the bird is
    // heading for, not the one it left.
    const int from = CurrentSpotIndex();
    const int next = NextSpot(from, left);
    engine::GameObject* spot = Spot(next);
    if (!spot) {
        LogWarning("no landing spot {} to fly to from spot {}; the bird stays", next, from);
        return;
    }
    LogInfo("Reduze on its {}: from spot {} to spot {}", left ? "left" : "right", from, next);
    CurrentLandingSpot = spot;
    OnFly();
}

void Puzzle_Woodpecker_Behaviour::OnFlyAway() {
    engine::GameObject* spot = Spot(1);
    if (!spot)
        return;
    CurrentLandingSpot = spot;
    OnFly();
}

// Starts a flight from wherever the bird is now to CurrentLandingSpot, which the caller must have
// set. A call in mid-flight simply restarts from the present position and rotation.
void Puzzle_Woodpecker_Behaviour::OnFly() {
    if (!CurrentLandingSpot)
        return;
    PuzzleSteps::Trigger(thisAnimator.Get(), kFly);
    animationPositionTime = 0.0f;
    animationRotationTime = 0.0f;
    const engine::Transform* self = transform();
    startPositionLerp = self->position();
    startRotationLerp = self->rotation();
    endPositionLerp = CurrentLandingSpot->transform()->position();
    const engine::Vector3 way = endPositionLerp - startPositionLerp;
    const float distance = glm::length(way);
    // Update returns early while isDrumming is set, so it must be cleared or the flight would not
    // move.
    isDrumming = false;
    isFlying = true;
    // A flight to where it already sits (spot 0 from spot 0) has no way to look along and no
    // length to divide by: it lands at once, keeping its rotation.
    if (distance <= kNoWay) {
        endRotationLerp = startRotationLerp;
        positionDuration = 0.0f;
        Land();
        return;
    }
    endRotationLerp = engine::QuaternionMath::LookRotation(way / distance);
    // Constant average speed: a flight twice as long takes twice the time. The turn runs on
    // rotationDuration instead and may end before or after the flight does.
    positionDuration = distance / kFlightSpeed;
}

// Runs one of two states, drumming or flying. In flight, position and rotation each advance by dt
// over their own duration, capped at 1: a 2 s flight gains 0.25 in a frame of 0.5 s and lands
// after four such frames. Arrival is judged by the position alone.
void Puzzle_Woodpecker_Behaviour::Update() {
    const float dt = engine::Time::deltaTime();
    if (isDrumming) {
        timerDrum += dt;
        if (timerDrum >= timerDrumEnd) {
            timerDrum = 0.0f;
            PuzzleSteps::Trigger(thisAnimator.Get(), kIdle);
        }
        return;
    }
    if (!isFlying)
        return;
    animationPositionTime =
        positionDuration > 0.0f ? std::min(1.0f, animationPositionTime + dt / positionDuration) : 1.0f;
    animationRotationTime =
        rotationDuration > 0.0f ? std::min(1.0f, animationRotationTime + dt / rotationDuration) : 1.0f;
    // The fractions are capped, but the curve's output is not, so a curve that goes beyond 1
    // carries the bird past its target for a moment.
    transform()->SetPositionAndRotation(
        engine::VectorMath::LerpUnclamped(startPositionLerp, endPositionLerp,
                                          thisCurve.Evaluate(animationPositionTime)),
        engine::QuaternionMath::SlerpUnclamped(startRotationLerp, endRotationLerp,
                                               thisCurve.Evaluate(animationRotationTime)));
    if (animationPositionTime >= 1.0f)
        Land();
}

void Puzzle_Woodpecker_Behaviour::Land() {
    animationPositionTime = 0.0f;
    animationRotationTime = 0.0f;
    timerDrum = timerDrumEnd; // "Idle" in the next frame
    isDrumming = true;
    isFlying = false;
    // The flight left the bird looking along its way; it takes the spot's rotation here, which the
    // next left or right test relies on.
    if (CurrentLandingSpot)
        transform()->SetRotation(CurrentLandingSpot->transform()->rotation());
    const int spot = CurrentSpotIndex();
    LogInfo("lands on spot {}", spot);
    // Called last, after the state has been switched to drumming, because the rock may answer by
    // sending the bird off again.
    if (spot == 0 && thisController)
        thisController->OnPuzzelSucces();
}

} // namespace brisal
