#pragma once
// The story volume's fields and steps, held once for every volume that plays them: the load (flag,
// removal), the entry (the glide's start pose, the collider, the narration or the silent save, the
// walk or the stop, the shot), the shot, the walk, the wait for the narration, the end of the
// cinematic and the glide. Each volume keeps its own class and registered type; it declares only its
// own fields, says how its steps differ by its Rules, and overrides a step it plays otherwise.
//
// The base reflects the fields every volume reads from the data. `Repeat` is held here but read
// from the data only by the volumes that offer it (the others fix it in their constructor); "OnSave"
// is answered only by the volumes that register it, so that the chain's save passes the others by.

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

class CinematicVolume : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicVolume, engine::Behaviour)
public:
    /// How a volume's steps differ from the common ones.
    struct Rules {
        /// Writes its flag (at a silent entry, after the wait, in a chain save, at its end of a chain).
        bool saves = true;
        /// Without a mark Reduze is stopped before the shot.
        bool stopsWithoutMark = true;
        /// A silent volume with EndCinematic ends the cinematic at entry and starts no walk and no shot.
        bool silentEndAtEntry = true;
        /// A flying Reduze lands before he walks to the mark.
        bool landsReduze = true;
        /// The wait after the narration is the narration alone, without the extra second of real time.
        bool waitsNarrationOnly = false;
    };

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

    static void Reflect(engine::TypeBuilder<CinematicVolume>& t);

    /// The first entry of this load plays the entry sequence.
    virtual void TriggerEnter(engine::GameObject* other);
    /// "Movement": Reduze to the mark, run or walk (after MovementDelay when there is a mark).
    virtual void Movement();
    /// "CameraTween": the fixed shot, or the dynamic one of the targets and the camera's two defaults.
    virtual void CameraTween();
    /// Writes the done flag (the chain save's "OnSave" where the volume registers it).
    virtual void OnSave();
    /// Waits `t` seconds of real time (time scale 0 does not stretch it), then ends or holds, and
    /// saves unless a chain saves it.
    virtual engine::Routine WaitForEnd(float t);
    /// The end of the cinematic: the chain saved (before the camera moves), then the shot ended.
    virtual void EndOfCinematic();

protected:
    explicit CinematicVolume(Rules rules) : rules_(rules) {}

    /// Loads the flag and removes the object when it is set.
    void Start() override;
    /// The glide of the viewpoint, over the narration's length when there is one.
    void Update() override;

    /// The first frame: the ignore-raycast layer, the collider kept, and, unless Repeat, the flag
    /// loaded; true when the flag is set (the caller then removes its object, after what it replays).
    bool LoadVolume();
    /// True at the volume's first "TriggerEnter" of this load: the pulse sends one message per
    /// collider, so two colliders, or two reports in one pulse, would otherwise start it twice.
    bool FirstEntry();
    /// The entry sequence, after FirstEntry.
    void Enter();
    /// The wait of WaitForEnd for the `t` the entry passes (the narration's length + 1 s).
    float NarrationWait(float t) const;

    const Rules rules_;
};

} // namespace brisal
