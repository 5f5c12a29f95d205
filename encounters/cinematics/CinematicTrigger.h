#pragma once
// The story volume: when Reduze comes near it plays a narration, may send him to a mark, takes a
// fixed or dynamic shot and, after the narration and one second of real time, ends the cinematic
// when it closes it (EndCinematic), else leaves its shot for a later volume. It saves its done flag
// unless it is a member of a chain (CinematicTrain), and a later load removes it unless it repeats.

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

class CinematicTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTrigger, engine::Behaviour)
public:
    /// How the fixed shot begins.
    E_CameraTransitions CameraTransition = E_CameraTransitions::Fade;
    /// The narration; none makes a silent volume.
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    /// Where Reduze walks to; none stops him where he is.
    engine::Ref<engine::GameObject> ReduzePosition;
    /// Run (true) or walk to the mark.
    bool IsRun = true;
    /// Seconds (scaled) before the walk and the shot when there is a mark.
    float MovementDelay = 0.0f;
    /// This volume closes the cinematic: the camera back to play, the chain saved.
    bool EndCinematic = false;
    /// The fixed shot's viewpoint; none makes a dynamic shot.
    engine::Ref<engine::GameObject> FixedCameraPosition;
    /// The pose the viewpoint glides to.
    engine::Ref<engine::GameObject> LerpLocation;
    /// Seconds of the glide without a narration.
    float duration = 5.0f;
    /// Targets of the dynamic shot.
    std::vector<engine::Ref<engine::GameObject>> CinematicLookAt;
    /// Never removed at load: plays once on every load.
    bool Repeat = false;
    /// Easing of the glide.
    engine::AnimationCurve thisCurve = CinematicSteps::DefaultCurve();

    // Run time.
    engine::Ref<engine::Collider> thisCollider;
    bool isComplete = false;
    /// The glide runs.
    bool isTriggered = false;
    CinematicGlide glide;
    engine::Ref<CameraController> thisCameraController;
    /// Entered this load.
    bool started = false;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<CinematicTrigger>& t);

    void TriggerEnter(engine::GameObject* other);
    /// Writes the done flag (also the chain save's "OnSave").
    void OnSave();
    /// The delayed walk and shot.
    void Movement();
    void CameraTween();
    /// Waits `t` seconds of real time (time scale 0 does not stretch it), then ends or holds.
    engine::Routine WaitForEnd(float t);
    void EndOfCinematic();

protected:
    void Start() override;
    void Update() override;
};

/// Plays nothing: the replay on every load is the volume's Repeat field. Kept so that scenes that
/// name it load.
class CinematicTriggerRepeat : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerRepeat, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<CinematicTriggerRepeat>& t);
};

} // namespace brisal
