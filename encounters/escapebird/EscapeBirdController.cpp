/*
 * Flies the characters off on the great bird and loads the next region, and sends a second bird
 * away at the Beach. Control passes one way: OnStartFlight triggers the animation, the take-off's
 * Update waits for it to run out, attaches the characters and calls OnTakeOff. Then three things
 * run side by side: Update steers after the path's target, FlapWings chains strokes, and Shots
 * cuts the camera. The clock in Shots, not the bird's position, decides when the level changes.
 * Strokes share t and the pose fields, so t must be zeroed before each one.
 */
#include "encounters/escapebird/EscapeBirdController.h"

#include "abilities/story/StorySteps.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "core/flow/GameManager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/MusicManager.h"
#include "encounters/cinematics/CinematicSteps.h"

#include "core/common/Layers.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PathAnimator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicEscapeBirdTrigger)
ENGINE_REGISTER_COMPONENT(EscapeBirdController)
ENGINE_REGISTER_COMPONENT(EscapeBirdBeachController)

namespace {

// Looks at layer 0 alone. A state without a clip yields an empty list or an empty first entry, and
// either one counts as run out.
bool PlaysAClip(const engine::Animator& animator) {
    const std::vector<engine::AnimatorClipInfo> clips = animator.GetCurrentAnimatorClipInfo(0);
    return !clips.empty() && clips.front().clip;
}

// LocalRotation and LocalPosition give a default value for an unset object, so callers can pass
// optional parts without checking them first.
engine::Quaternion LocalRotation(const engine::GameObject* object) {
    return object ? object->transform()->localRotation() : engine::Quaternion{};
}

engine::Vector3 LocalPosition(const engine::GameObject* object) {
    return object ? object->transform()->localPosition() : engine::Vector3{0, 0, 0};
}

} // namespace

// --- The take-off --------------------------------------------------------------------------------

void CinematicEscapeBirdTrigger::Reflect(engine::TypeBuilder<CinematicEscapeBirdTrigger>& t) {
    ENGINE_FIELD(ParentingObject);
    ENGINE_FIELD(EscapeBirdAnimator);
    // Inside this class the name EscapeBirdController means this field, not the class, which is
    // why the header declares the field through an alias.
    ENGINE_FIELD(EscapeBirdController);
    ENGINE_HANDLER(OnStartFlight);
}

void CinematicEscapeBirdTrigger::Awake() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
}

void CinematicEscapeBirdTrigger::Start() {
    thisCollider = GetComponent<engine::Collider>();
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    // A take-off already saved as complete removes itself here and returns before the field
    // checks, so it reports no errors.
    if (isComplete) {
        engine::Destroy(gameObject());
        return;
    }
    if (!EscapeBirdController)
        LogError("field 'EscapeBirdController' is not set; the bird never flies");
    if (!ParentingObject)
        LogError("field 'ParentingObject' is not set; the characters are not carried");
}

// Begins the wait that Update finishes. The flag goes up and waited_ back to zero together, so the
// time limit counts from this call.
void CinematicEscapeBirdTrigger::OnStartFlight() {
    if (isTriggered)
        return;
    thisCameraController = CinematicSteps::Camera();
    CinematicSteps::SwitchOff(thisCollider.Get());
    isTriggered = true;
    waited_ = 0.0f;
    LogInfo("the bird takes off");
    if (EscapeBirdAnimator)
        EscapeBirdAnimator->SetTrigger("TakeOff");
}

void CinematicEscapeBirdTrigger::Update() {
    if (!isTriggered)
        return;
    // Without an animator this is false, so the flight starts at the first Update after the call
    // instead of waiting for the limit.
    const bool playing = EscapeBirdAnimator && PlaysAClip(*EscapeBirdAnimator);
    if (playing) {
        // An animation that never runs out must not hold the characters on the ground for good.
        if (waited_ < kTakeOffWaitLimit) {
            waited_ += engine::Time::deltaTime();
            return;
        }
        LogWarning("the take-off animation did not run out within {} s; the bird flies on", kTakeOffWaitLimit);
    }
    // Cleared before the handover, so a further Update cannot attach the characters or start the
    // flight a second time.
    isTriggered = false;
    // Switched off before the flight starts, so the animator no longer writes poses while the
    // strokes set theirs by hand.
    if (EscapeBirdAnimator)
        EscapeBirdAnimator->SetEnabled(false);
    // The characters are attached before OnTakeOff sets the bird moving, so they are carried from
    // its first step.
    hub::OnEnableCinematicEvent(ParentingObject.Get());
    if (EscapeBirdController)
        EscapeBirdController->OnTakeOff();
    engine::Destroy(gameObject());
}

// --- The flight -----------------------------------------------------------------------------------

void EscapeBirdController::Reflect(engine::TypeBuilder<EscapeBirdController>& t) {
    ENGINE_FIELD(Target);
    ENGINE_FIELD(Path);
    ENGINE_FIELD(BirdMoverObject);
    ENGINE_FIELD(HeadMoverObject);
    ENGINE_FIELD(HeadRotaterObject);
    ENGINE_FIELD(LeftWingObject);
    ENGINE_FIELD(RightWingObject);
    ENGINE_FIELD(LeftWingUpObject);
    ENGINE_FIELD(LeftWingDownObject);
    ENGINE_FIELD(RightWingUpObject);
    ENGINE_FIELD(RightWingDownObject);
    ENGINE_FIELD(AnimationCurve);
    ENGINE_FIELD(CameraStatic2);
    ENGINE_FIELD(CameraStatic3);
    ENGINE_FIELD(CameraStatic4);
    ENGINE_FIELD(CameraStatic5);
    ENGINE_FIELD(CameraStatic6);
    ENGINE_FIELD(IsLooking);
    ENGINE_FIELD(FlySpeed);
    ENGINE_FIELD(FlapIdleDuration);
    ENGINE_HANDLER(OnTakeOff);
    ENGINE_HANDLER(OnFlapWings);
}

// Records the resting poses that the strokes later use as their base. This has to happen before
// any stroke, or an already displaced body or wing would be taken for the rest pose.
void EscapeBirdController::Start() {
    StartingRotationLeftWing = LocalRotation(LeftWingObject.Get());
    StartingRotationRightWing = LocalRotation(RightWingObject.Get());
    StartingLocationBird = LocalPosition(BirdMoverObject.Get());
    StartingLocationHead = LocalPosition(HeadMoverObject.Get());
    if (Target)
        flow_target = Target->transform()->position();
    else
        LogError("field 'Target' is not set; the bird stays where it is");
    if (!Path)
        LogError("field 'Path' is not set; the flight's target does not move");
    if (!LeftWingObject || !RightWingObject || !LeftWingUpObject || !LeftWingDownObject || !RightWingUpObject ||
        !RightWingDownObject)
        LogError("a wing or one of its poses is not set (fields 'LeftWingObject' … 'RightWingDownObject'); the "
                 "wings do not beat");
}

// Picks a new random head pose every 2 to 5 seconds and eases towards it each frame. headTimerEnd
// starts at 0, so the first frame with any elapsed time already draws a pose.
void EscapeBirdController::Head(float dt) {
    headTimer += dt;
    if (headTimer > headTimerEnd) {
        headTimer = 0.0f;
        headTimerEnd = random_.Range(2.0f, 5.0f);
        // The middle angle stays at 180 degrees; only the other two vary, by about 20 and 10
        // degrees either way.
        newHeadRotation = engine::QuaternionMath::Euler(random_.Range(-20.0001f, 20.0001f), 180.0f,
                                                        random_.Range(-10.0001f, 10.0001f));
    }
    if (HeadRotaterObject) {
        engine::Transform* head = HeadRotaterObject->transform();
        // Covers a share of the remaining turn, not a fixed angle: at 60 frames per second dt * 10
        // is about one sixth per frame, so the head slows as it nears its pose.
        head->SetLocalRotation(engine::QuaternionMath::Lerp(head->localRotation(), newHeadRotation, dt * 10.0f));
    }
}

void EscapeBirdController::Update() {
    const float dt = engine::Time::deltaTime();
    // Runs before the flying check, so the head can look around while the bird is still on the
    // ground.
    if (IsLooking)
        Head(dt);
    if (!IsFlying || !Target)
        return;
    engine::Transform* bird = transform();
    const engine::Vector3 target = Target->transform()->position();
    if (Path) {
        // The target moves along the path whether or not the bird keeps up. Beyond 20 units the
        // bias falls from 0.03 to 0.001, so the target all but waits until the bird has closed the
        // gap.
        Path->SetSpeedBias(engine::VectorMath::Distance(bird->position(), target) > kLagDistance ? kLaggingBias
                                                                                                 : kBias);
        if (!stop && Path->normalizedPosition() >= kNearlyOver) {
            stop = true;
            LogInfo("the flight is nearly over");
            StartShots(); // the shots began at take-off; this starts them only if they did not
        }
    }
    // The bird faces a smoothed copy of the target, not the target itself, so a sharp bend in the
    // path does not snap its heading round.
    flow_target = engine::VectorMath::Lerp(flow_target, target, dt * 10.0f);
    bird->LookAt(flow_target);
    // Moves by a share of the distance left: with FlySpeed 3 at 60 frames per second about 5 % per
    // frame. The bird therefore trails the target, and a higher FlySpeed shortens the gap.
    bird->SetPosition(engine::VectorMath::Lerp(bird->position(), target, dt * FlySpeed));
}

void EscapeBirdController::OnTakeOff() {
    LogInfo("the flight begins");
    StartCoroutine(FlapWings(true, 1.5f));
    if (Path) {
        // Rewound before playing, so the flight starts at the beginning of the path wherever the
        // path stood.
        Path->SetNormalizedPosition(0.0f);
        Path->Play();
    }
    IsFlying = true;
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnAwesomeMusic(true, false);
    StartShots();
}

void EscapeBirdController::OnFlapWings(float speed) {
    StartCoroutine(FlapWings(true, speed));
}

// Called from OnTakeOff and again from Update near the end of the path. The flag lets only one
// through; a second routine would fade and load the level twice.
void EscapeBirdController::StartShots() {
    if (shotsStarted)
        return;
    shotsStarted = true;
    StartCoroutine(Shots());
}

// Cuts at 0, 8, 16, 26 and 32 s, starts the fade at 37 s and loads at 40 s. An unset viewpoint
// still uses up its seconds, so the load comes at the same time.
engine::Routine EscapeBirdController::Shots() {
    StoryTimeline timeline;
    thisCameraController = CinematicSteps::Camera();
    const std::pair<engine::GameObject*, float> cuts[] = {{CameraStatic2.Get(), 8.0f},
                                                          {CameraStatic3.Get(), 8.0f},
                                                          {CameraStatic4.Get(), 10.0f},
                                                          {CameraStatic5.Get(), 6.0f},
                                                          {CameraStatic6.Get(), 5.0f}};
    for (const auto& [viewpoint, seconds] : cuts) {
        if (thisCameraController && viewpoint)
            thisCameraController->OnToggleFixedCinematic(viewpoint, E_CameraTransitions::Fade, 0.0f);
        co_await timeline.Wait(seconds);
    }
    LogInfo("the screen fades to black");
    if (GameManager* game = GameManager::Instance.Get())
        game->OnFadeToBlackPrep();
    // Leaves the fade three seconds to finish, so that the release of the characters and the
    // camera below happens behind a black screen.
    co_await timeline.Wait(3.0f);
    thisCameraController = CinematicSteps::Camera();
    // Undoes the attachment made at take-off, and the camera leaves its cinematic mode, before the
    // next level is requested.
    hub::OnDisableCinematicEvent(hub::ReduzeBody());
    if (thisCameraController)
        thisCameraController->OnToggleCinematicDynamic(false, {});
    LogInfo("the flight reaches the next region");
    if (GameManager* game = GameManager::Instance.Get())
        game->OnLoadNextLevel();
}

// Moves both wings, the body and the head together, all by the same curve value. The caller sets t
// to 0 first: with t left at 1 from the last stroke, the loop would end before moving anything.
engine::Routine EscapeBirdController::Stroke(engine::Quaternion left, engine::Quaternion right,
                                             engine::Vector3 body, engine::Vector3 head, float duration) {
    engine::Transform* leftWing = LeftWingObject ? LeftWingObject->transform() : nullptr;
    engine::Transform* rightWing = RightWingObject ? RightWingObject->transform() : nullptr;
    if (!leftWing || !rightWing)
        co_return;
    // Starts from the poses as they are now, not from the previous target, so a stroke that
    // stopped slightly short is continued without a jump.
    leftWingStartRotation = leftWing->localRotation();
    rightWingStartRotation = rightWing->localRotation();
    leftWingEndRotation = left;
    rightWingEndRotation = right;
    BirdStartLocation = LocalPosition(BirdMoverObject.Get());
    HeadStartLocation = LocalPosition(HeadMoverObject.Get());
    BirdEndLocation = body;
    HeadEndLocation = head;
    // Measured once before the loop: if the left wing is already within a degree of its pose, the
    // stroke ends at once and nothing else moves either.
    leftWingDistance = engine::QuaternionMath::Angle(leftWing->localRotation(), left);
    // A curve that never reaches 1 never brings the wing within a degree of its pose: the stroke
    // also ends when its time is up.
    while (leftWingDistance > kStrokeDone && t < 1.0f) {
        // Advances by the share of the duration this frame took: 0.02 s of a 0.5 s stroke adds
        // 0.04. A duration of zero or less jumps to 1, which avoids the division and finishes in a
        // single step.
        t = duration > 0.0f ? t + engine::Time::deltaTime() / duration : 1.0f;
        const float k = AnimationCurve.Evaluate(t);
        leftWing->SetLocalRotation(engine::QuaternionMath::Lerp(leftWingStartRotation, leftWingEndRotation, k));
        rightWing->SetLocalRotation(engine::QuaternionMath::Lerp(rightWingStartRotation, rightWingEndRotation, k));
        if (BirdMoverObject)
            BirdMoverObject->transform()->SetLocalPosition(engine::VectorMath::Lerp(BirdStartLocation, BirdEndLocation, k));
        if (HeadMoverObject)
            HeadMoverObject->transform()->SetLocalPosition(engine::VectorMath::Lerp(HeadStartLocation, HeadEndLocation, k));
        // Only the left wing is measured; the right wing, body and head stop with it, wherever the
        // curve has brought them.
        leftWingDistance = engine::QuaternionMath::Angle(leftWing->localRotation(), leftWingEndRotation);
        co_await engine::WaitForEndOfFrame();
    }
}

engine::Routine EscapeBirdController::FlapWings(bool first, float speed) {
    // Written as a negated comparison so that a speed that is not a number is caught along with
    // zero and negatives.
    if (!(speed > 0.0f)) {
        LogWarning("wing beats at speed {} cannot divide their strokes; they beat at speed 1", speed);
        speed = 1.0f;
    }
    if (first)
        FlapUpDuration = 0.5f;
    IsFlapping = true;
    // Small random changes keep the beats from looking identical. They are added before the
    // division by speed, so a faster beat varies by proportionally less time.
    BirdMoverLocationOffset += random_.Range(-0.05001f, 0.1501f);
    HeadMoverLocationOffset += random_.Range(-0.000101f, 0.000101f);
    FlapUpDuration += random_.Range(-0.15001f, 0.15001f);
    FlapDownDuration += random_.Range(-0.05001f, 0.1001f);
    FlapUpDuration /= speed;
    FlapDownDuration /= speed;

    t = 0.0f;
    // As the wings rise the body sinks below its rest height and the head lifts slightly; the
    // downstroke turns both round.
    co_await Stroke(LocalRotation(LeftWingUpObject.Get()), LocalRotation(RightWingUpObject.Get()),
                    StartingLocationBird - engine::Vector3{0, BirdMoverLocationOffset, 0},
                    StartingLocationHead + engine::Vector3{0, HeadMoverLocationOffset, 0}, FlapUpDuration);
    t = 0.0f;
    co_await Stroke(LocalRotation(LeftWingDownObject.Get()), LocalRotation(RightWingDownObject.Get()),
                    StartingLocationBird + engine::Vector3{0, BirdMoverLocationOffset, 0},
                    StartingLocationHead - engine::Vector3{0, HeadMoverLocationOffset, 0}, FlapDownDuration);

    // Back to the base values, because the lines above changed the members in place. Without this
    // the downstroke at speed 1.5 would shrink with each series, from 0.75 to 0.5 to 0.33 s.
    BirdMoverLocationOffset = 0.75f;
    HeadMoverLocationOffset = 0.0015f;
    FlapUpDuration = 1.0f;
    FlapDownDuration = 0.75f;
    // Below kGlideSpeed the wings never settle: a new series starts and this one ends. FlySpeed is
    // read after each series, so raising it to 8 or more stops the beating at the end of the
    // current one.
    if (FlySpeed < kGlideSpeed) {
        StartCoroutine(FlapWings(false, speed));
        co_return;
    }
    t = 0.0f;
    // Brings wings, body and head back to the poses recorded in Start. IsFlapping drops only after
    // this stroke, so it stays true through a whole chain of series.
    co_await Stroke(StartingRotationLeftWing, StartingRotationRightWing, StartingLocationBird, StartingLocationHead,
                    FlapIdleDuration);
    IsFlapping = false;
}

// --- The Beach bird --------------------------------------------------------------------------------

void EscapeBirdBeachController::Reflect(engine::TypeBuilder<EscapeBirdBeachController>& t) {
    ENGINE_FIELD(EscapeBird);
    ENGINE_FIELD(EscapeBirdAnimator);
}

void EscapeBirdBeachController::Start() {
    const std::string key = UniqueID::GetUniqueString(this);
    isComplete = Serializer::OnLoadBool(key);
    if (isComplete) {
        LogInfo("flew off before; removed");
        engine::Destroy(gameObject());
        return;
    }
    // Saved as the flight begins, not when it ends, so leaving the scene halfway still counts and
    // the bird is not seen again.
    isComplete = true;
    Serializer::OnSave(key, true);
    LogInfo("the bird flies off");
    if (EscapeBirdAnimator)
        EscapeBirdAnimator->SetTrigger("Fly");
    if (!EscapeBird)
        LogError("field 'EscapeBird' is not set; nothing flies");
}

// Flies straight along the bird's own forward direction. This object stays as the fixed point the
// distance is measured from; a bird starting beside it takes about 50 s to pass 1000 units at
// speed 20.
void EscapeBirdBeachController::Update() {
    if (!EscapeBird)
        return;
    engine::Transform* bird = EscapeBird->transform();
    if (engine::VectorMath::Distance(bird->position(), transform()->position()) > kGoneDistance) {
        engine::Destroy(gameObject());
        return;
    }
    // Scaled by the frame time, so the bird covers 20 units per second at any frame rate.
    bird->SetPosition(bird->position() + bird->forward() * (kSpeed * engine::Time::deltaTime()));
}

} // namespace brisal
