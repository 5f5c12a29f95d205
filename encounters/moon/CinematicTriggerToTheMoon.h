#pragma once
// The moon cart's ride: Reduze is locked to the cart's seat 1 s after entry; the cart speeds up to a
// bias of 0.15, a second narration and glide start half-way, it brakes after 0.9 (never below 0.01)
// and lets Reduze go at the end of its path. Nothing is saved: it plays once per load. Without a glide
// pose the ride still runs and releases Reduze, only without the glide (reported at load).

#include "core/common/E_CameraStates.h"
#include "encounters/cinematics/CinematicSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class Collider;
class GameObject;
class PathAnimator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;

class CinematicTriggerToTheMoon : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerToTheMoon, engine::Behaviour)
public:
    static constexpr float kTopBias = 0.15f;
    static constexpr float kFloorBias = 0.01f;
    static constexpr float kBrakeFrom = 0.9f;
    static constexpr float kHalfWay = 0.5f;

    E_CameraTransitions CameraTransition = E_CameraTransitions::Fade;
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    engine::Ref<engine::GameObject> ReduzePosition;
    bool IsRun = true;
    float MovementDelay = 0.0f;
    bool EndCinematic = false;
    engine::Ref<engine::GameObject> FixedCameraPosition;
    engine::Ref<engine::GameObject> LerpLocation;
    float duration = 5.0f;
    std::vector<engine::Ref<engine::GameObject>> CinematicLookAt;
    engine::AnimationCurve thisCurve = CinematicSteps::DefaultCurve();
    /// The turning cogs and the cart's own path.
    engine::Ref<engine::PathAnimator> CogsPath1;
    engine::Ref<engine::PathAnimator> CogsPath2;
    /// The cart's seat.
    engine::Ref<engine::GameObject> ReduzeLocation;
    /// Triggers "Close" and "ReduzeArrive".
    engine::Ref<engine::Animator> MinecartAnimator;
    std::shared_ptr<AudioFileObjectClass> AudioObject2;
    engine::Ref<engine::GameObject> LerpLocation2;
    engine::AnimationCurve thisCurve2 = CinematicSteps::DefaultCurve();
    /// Scales the speeding up and the braking.
    float multiPlier = 25.0f;
    bool narrationDone = false;
    static constexpr bool Repeat = true;

    // Run time.
    engine::Ref<engine::Collider> thisCollider;
    bool isComplete = false;
    /// The glide runs.
    bool isTriggered = false;
    /// Reduze sits in the moving cart.
    bool riding = false;
    CinematicGlide glide;
    engine::Ref<CameraController> thisCameraController;
    bool started = false;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<CinematicTriggerToTheMoon>& t);

    void TriggerEnter(engine::GameObject* other);
    void Movement();
    void CameraTween();
    /// Locks Reduze to the seat and starts the cogs and the cart.
    void Delay();
    /// The template passes the narration's length + 1 s; the moon volumes wait the narration alone.
    engine::Routine WaitForEnd(float t);
    void EndOfCinematic();

protected:
    void Start() override;
    void Update() override;

private:
    void Ride(float dt);
    /// The half-way glide from the camera's pose towards LerpLocation2, with its narration.
    void NewLerp();
    void Arrive();
};

} // namespace brisal
