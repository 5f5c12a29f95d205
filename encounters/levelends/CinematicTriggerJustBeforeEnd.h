#pragma once
// The story volume before a region's end, with a second act: the template's entry (spiders and the
// action music first), and after its narration and one second of real time a second narration on a
// second shot, more spiders, and a door that slides shut behind Reduze; 12 s later the shot ends.
// Its done flag keeps the door shut on every later load. Without its first narration there is no
// second act (reported at load).

#include "core/common/E_CameraStates.h"
#include "encounters/cinematics/CinematicSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;

class CinematicTriggerJustBeforeEnd : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerJustBeforeEnd, engine::Behaviour)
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
    /// The second act: its narration and viewpoint, the spiders of each act, the door that slides
    /// shut onto DoorEnd, the obstacle switched on once it is shut, and the door's sound.
    std::shared_ptr<AudioFileObjectClass> AudioObject2;
    engine::Ref<engine::GameObject> FixedCameraPosition2;
    engine::Ref<engine::GameObject> Spiders1;
    engine::Ref<engine::GameObject> Spiders2;
    engine::Ref<engine::GameObject> Door;
    engine::Ref<engine::GameObject> DoorEnd;
    engine::Ref<engine::GameObject> NavMeshObstacleDoor;
    std::shared_ptr<engine::AudioClip> DoorSFX;
    /// Seconds (scaled) from the second act to the door, and the door shut to the end of the shot.
    static constexpr float kDoorDelay = 4.0f;
    static constexpr float kHold = 12.0f;
    /// The door's blend per second towards its closed place.
    static constexpr float kDoorSpeed = 0.5f;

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

    static void Reflect(engine::TypeBuilder<CinematicTriggerJustBeforeEnd>& t);

    void TriggerEnter(engine::GameObject* other);

    /// The delayed walk and shot.
    void Movement();
    void CameraTween();
    /// Waits `t` seconds of real time, then the second act: narration, shot, spiders, the door, the end.
    engine::Routine WaitForEnd(float t);
    /// Writes the done flag (also the chain save's "OnSave").
    void OnSave();

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
