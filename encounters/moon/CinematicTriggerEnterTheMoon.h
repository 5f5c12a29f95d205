#pragma once
// Into the moon: Reduze is locked to the cart's seat while the cart's animation brings him in;
// Rovuza is hidden from 5 s to 15 s after entry. The animation state's end behaviour lets Reduze go.
// Nothing is saved: it plays on every load.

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

class CinematicTriggerEnterTheMoon : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerEnterTheMoon, engine::Behaviour)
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
    /// The cart seat Reduze is locked to.
    engine::Ref<engine::GameObject> ReduzeLocation;
    /// Trigger "ReduzeIn".
    engine::Ref<engine::Animator> MineCartAnimator;
    static constexpr bool Repeat = true;

    // Run time.
    engine::Ref<engine::Collider> thisCollider;
    bool isComplete = false;
    bool isTriggered = false;
    CinematicGlide glide;
    engine::Ref<CameraController> thisCameraController;
    bool started = false;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<CinematicTriggerEnterTheMoon>& t);

    void TriggerEnter(engine::GameObject* other);
    void Movement();
    void CameraTween();
    /// Indoor mode and the cart's "ReduzeIn".
    void Delay();
    /// Rovuza hidden, then shown again.
    void Delay2();
    void Delay3();
    engine::Routine WaitForEnd(float t);
    void EndOfCinematic();

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
