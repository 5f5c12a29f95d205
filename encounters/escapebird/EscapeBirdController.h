#pragma once
// The great escape bird. The take-off (`CinematicEscapeBirdTrigger`) sets the bird's "TakeOff" and,
// once its animator has run out into a state without a clip, locks both characters onto the bird
// and starts the flight. The flight (`EscapeBirdController`) follows the path's target with flapping
// wings and a wandering head while the camera cuts between five shots; 40 s after take-off the
// screen has faded to black and the next region loads, once. The Beach bird
// (`EscapeBirdBeachController`) flies straight off the first time its scene loads, and never again.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Random.h"
#include "engine/math/Types.h"

#include <string>

namespace engine {
class Animator;
class Collider;
class GameObject;
class PathAnimator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CameraController;
class EscapeBirdController;
/// The take-off's field is named after the class it holds.
using EscapeBirdFlight = EscapeBirdController;

class CinematicEscapeBirdTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicEscapeBirdTrigger, engine::Behaviour)
public:
    /// Seconds the take-off waits for its animation to run out before it goes on without it.
    static constexpr float kTakeOffWaitLimit = 10.0f;

    /// The seat on the bird that carries the characters.
    engine::Ref<engine::GameObject> ParentingObject;
    engine::Ref<engine::Animator> EscapeBirdAnimator;
    engine::Ref<EscapeBirdFlight> EscapeBirdController;

    // Run time.
    engine::Ref<engine::Collider> thisCollider;
    bool isComplete = false;
    bool isTriggered = false;
    engine::Ref<CameraController> thisCameraController;

    static void Reflect(engine::TypeBuilder<CinematicEscapeBirdTrigger>& t);
    /// The take-off; a second call while it runs does nothing.
    void OnStartFlight();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float waited_ = 0.0f;
};

class EscapeBirdController : public engine::Behaviour {
    ENGINE_COMPONENT(EscapeBirdController, engine::Behaviour)
public:
    /// The path's speed bias while the bird keeps up, and while it lags more than kLagDistance.
    static constexpr float kBias = 0.03f;
    static constexpr float kLaggingBias = 0.001f;
    static constexpr float kLagDistance = 20.0f;
    /// The path position from which the flight is nearly over.
    static constexpr float kNearlyOver = 0.9f;
    /// Within this many degrees of its pose a stroke is over.
    static constexpr float kStrokeDone = 1.0f;
    /// From this fly speed on, each series of beats ends in a settling stroke.
    static constexpr float kGlideSpeed = 8.0f;

    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::PathAnimator> Path;
    engine::Ref<engine::GameObject> BirdMoverObject;
    engine::Ref<engine::GameObject> HeadMoverObject;
    engine::Ref<engine::GameObject> HeadRotaterObject;
    engine::Ref<engine::GameObject> LeftWingObject;
    engine::Ref<engine::GameObject> RightWingObject;
    engine::Ref<engine::GameObject> LeftWingUpObject;
    engine::Ref<engine::GameObject> LeftWingDownObject;
    engine::Ref<engine::GameObject> RightWingUpObject;
    engine::Ref<engine::GameObject> RightWingDownObject;
    engine::AnimationCurve AnimationCurve = engine::AnimationCurve::DefaultEaseInOut();
    engine::Ref<engine::GameObject> CameraStatic2;
    engine::Ref<engine::GameObject> CameraStatic3;
    engine::Ref<engine::GameObject> CameraStatic4;
    engine::Ref<engine::GameObject> CameraStatic5;
    engine::Ref<engine::GameObject> CameraStatic6;
    bool IsLooking = false;
    float FlySpeed = 3.0f;
    float BirdMoverLocationOffset = 0.75f;
    float HeadMoverLocationOffset = 0.0015f;
    float FlapUpDuration = 1.0f;
    float FlapDownDuration = 0.75f;
    float FlapIdleDuration = 1.0f;

    // Run time.
    bool IsFlying = false;
    bool IsFlapping = false;
    engine::Vector3 StartingLocationBird{0, 0, 0};
    engine::Vector3 StartingLocationHead{0, 0, 0};
    engine::Quaternion StartingRotationLeftWing{};
    engine::Quaternion StartingRotationRightWing{};
    float t = 0.0f;
    engine::Vector3 BirdStartLocation{0, 0, 0};
    engine::Vector3 BirdEndLocation{0, 0, 0};
    engine::Vector3 HeadStartLocation{0, 0, 0};
    engine::Vector3 HeadEndLocation{0, 0, 0};
    engine::Quaternion leftWingStartRotation{};
    engine::Quaternion leftWingEndRotation{};
    engine::Quaternion rightWingStartRotation{};
    engine::Quaternion rightWingEndRotation{};
    float leftWingDistance = 0.0f;
    float headTimer = 0.0f;
    float headTimerEnd = 0.0f;
    engine::Quaternion newHeadRotation{};
    engine::Vector3 flow_target{0, 0, 0};
    engine::Ref<CameraController> thisCameraController;
    /// The flight's 90 % point has been passed.
    bool stop = false;
    /// The shot routine has started; it runs once.
    bool shotsStarted = false;

    static void Reflect(engine::TypeBuilder<EscapeBirdController>& t);
    /// The flight starts.
    void OnTakeOff();
    /// One series of wing beats, as a first beat, at `speed`.
    void OnFlapWings(float speed);
    engine::Routine FlapWings(bool first, float speed);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Shots();
    void StartShots();
    /// One stroke from the present poses to the given ones over `duration` seconds.
    engine::Routine Stroke(engine::Quaternion left, engine::Quaternion right, engine::Vector3 body,
                           engine::Vector3 head, float duration);
    void Head(float dt);
    /// The wings, the head and the beats draw from their own sequence, so a bird in the scene
    /// shifts nobody else's draws.
    engine::Random random_;
};

class EscapeBirdBeachController : public engine::Behaviour {
    ENGINE_COMPONENT(EscapeBirdBeachController, engine::Behaviour)
public:
    static constexpr float kSpeed = 20.0f;
    static constexpr float kGoneDistance = 1000.0f;

    engine::Ref<engine::GameObject> EscapeBird;
    engine::Ref<engine::Animator> EscapeBirdAnimator;
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<EscapeBirdBeachController>& t);

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
