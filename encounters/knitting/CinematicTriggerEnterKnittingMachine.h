#pragma once
// The tutorial's way in: after its narration Reduze and Rovuza enter the knitting machine near
// Rovuza, Rovuza settles in it 4 s later and the machine starts 11 s later. Its end of the cinematic
// leaves a fixed shot running: the volume inside the machine takes the camera on from there.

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

class CinematicTriggerEnterKnittingMachine : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerEnterKnittingMachine, engine::Behaviour)
public:
    /// Seconds of scaled time from entering the machine to Rovuza's settling and the machine's start.
    static constexpr float kRovuzaIn = 4.0f;
    static constexpr float kMachineOn = 11.0f;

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
    /// Always removed once done.
    static constexpr bool Repeat = false;

    // Run time.
    engine::Ref<engine::Collider> thisCollider;
    bool isComplete = false;
    bool isTriggered = false;
    CinematicGlide glide;
    engine::Ref<CameraController> thisCameraController;
    bool started = false;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<CinematicTriggerEnterKnittingMachine>& t);

    void TriggerEnter(engine::GameObject* other);
    void OnSave();
    void Movement();
    void CameraTween();
    /// The template passes the narration's length + 1 s; this volume waits the narration alone.
    engine::Routine WaitForEnd(float t);
    /// Saves the chain, or ends a dynamic shot; a fixed shot stays for the next volume.
    void EndOfCinematic();
    void EnterKnittingMachine2();
    void EnterKnittingMachine3();

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
