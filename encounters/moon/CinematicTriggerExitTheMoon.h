#pragma once
// Out of the moon and on to the next region: switched on by the moon's memory machine, it walks
// Reduze to the cart, which carries him out under three shots, fades to black and loads the next
// level 21 s (scaled) after entry. Nothing is saved.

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
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;

class CinematicTriggerExitTheMoon : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerExitTheMoon, engine::Behaviour)
public:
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
    /// The mark Reduze walks to, in the cart.
    engine::Ref<engine::GameObject> ReduzeLocation;
    /// Trigger "ReduzeOut".
    engine::Ref<engine::Animator> MineCartAnimator;
    engine::Ref<engine::GameObject> FixedCameraPosition2;
    engine::Ref<engine::GameObject> FixedCameraPosition3;
    static constexpr bool Repeat = true;

    // Run time.
    engine::Ref<engine::Collider> thisCollider;
    bool isComplete = false;
    bool isTriggered = false;
    CinematicGlide glide;
    engine::Ref<CameraController> thisCameraController;
    bool started = false;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<CinematicTriggerExitTheMoon>& t);

    void TriggerEnter(engine::GameObject* other);
    /// No walk of its own: the scripted events walk Reduze to the cart.
    void Movement();
    void CameraTween();
    engine::Routine WaitForEnd(float t);
    void EndOfCinematic();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine ScriptedEvents();
};

} // namespace brisal
