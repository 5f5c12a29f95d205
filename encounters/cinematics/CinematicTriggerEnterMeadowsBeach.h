#pragma once
// The story volume on the way from the Meadows to the Beach: a CinematicTrigger that switches on a
// further narration volume (NarrationTriggerObject) when it closes its cinematic after its narration,
// and at every later load, and that lets Reduze walk on when it has no mark.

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

class CinematicTriggerEnterMeadowsBeach : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerEnterMeadowsBeach, engine::Behaviour)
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
    /// Switched on when the cinematic closes after the narration, and at every later load.
    engine::Ref<engine::GameObject> NarrationTriggerObject;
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

    static void Reflect(engine::TypeBuilder<CinematicTriggerEnterMeadowsBeach>& t);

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

} // namespace brisal
