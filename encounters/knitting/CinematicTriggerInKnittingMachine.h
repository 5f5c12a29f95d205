#pragma once
// The tutorial inside the machine: near the end of its narration the knitting screen repairs Reduze;
// once the knitter stops, Reduze walks out under a second narration and shot, and the volume that
// closes the cinematic lets him and Rovuza leave the machine. A missing second narration or mark is
// reported at load and its step skipped; the tutorial still ends.

#include "core/common/E_CameraStates.h"
#include "encounters/cinematics/CinematicSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"

#include <memory>
#include <vector>

namespace engine {
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;

class CinematicTriggerInKnittingMachine : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerInKnittingMachine, engine::Behaviour)
public:
    /// The repair starts this many seconds before the first narration ends.
    static constexpr float kRepairLead = 2.0f;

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
    std::shared_ptr<AudioFileObjectClass> AudioObject2;
    /// Where Reduze walks after the repair.
    engine::Ref<engine::GameObject> ReduzePosition2;
    engine::Ref<engine::GameObject> FixedCameraPosition2;
    /// Off during the tutorial, so the machine's own entry does not answer the pulse.
    engine::Ref<engine::Collider> KnittingMachineCollider;
    static constexpr bool Repeat = false;

    // Run time.
    engine::Ref<engine::Collider> thisCollider;
    bool isComplete = false;
    bool isTriggered = false;
    CinematicGlide glide;
    engine::Ref<CameraController> thisCameraController;
    bool started = false;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<CinematicTriggerInKnittingMachine>& t);

    void TriggerEnter(engine::GameObject* other);
    void OnSave();
    void Movement();
    void CameraTween();
    /// The template passes the narration's length + 1 s; the repair keys on the narration alone.
    engine::Routine WaitForEnd(float t);
    void EndOfCinematic();

protected:
    void Start() override;
    void Update() override;

private:
    void WalkOut();
};

} // namespace brisal
