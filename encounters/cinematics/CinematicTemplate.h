#pragma once
// The story volume's steps in the order the volumes share: the load (flag, removal), the entry (the
// glide's start pose, the collider, the narration or the silent save, the walk or the stop, the
// shot), the shot, the walk, the end of the cinematic and the glide. Every volume that repeats them
// holds the same fields under the same names and calls these; what a volume does differently is
// said by its TemplateRules, or it writes that step itself.
//
// The fields read: CameraTransition, AudioObject, ReduzePosition, IsRun, MovementDelay,
// EndCinematic, FixedCameraPosition, LerpLocation, duration, CinematicLookAt, Repeat, thisCurve,
// and the run-time thisCollider, isComplete, isTriggered, glide, thisCameraController, started, flag.

#include "core/sound/AudioFileObjectClass.h"
#include "encounters/cinematics/CinematicSteps.h"
#include "encounters/cinematics/CinematicTrain.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace brisal {

/// How a volume's steps differ from the template's.
struct TemplateRules {
    /// Writes its flag (at a silent entry, after the wait, in a chain save, at its end of a chain).
    bool saves = true;
    /// Without a mark Reduze is stopped before the shot.
    bool stopsWithoutMark = true;
    /// A silent volume with EndCinematic ends the cinematic at entry and starts no walk and no shot.
    bool silentEndAtEntry = true;
    /// A flying Reduze lands before he walks to the mark.
    bool landsReduze = true;
};

/// The first frame: layer 2, the collider kept, and, unless Repeat, the flag loaded; true when the
/// flag is set (the caller then removes its object, after what it replays).
template <class V>
bool TemplateLoad(V& v) {
    v.gameObject()->SetLayer(layers::kIgnoreRaycast);
    v.thisCollider = v.template GetComponent<engine::Collider>();
    if (v.LerpLocation && !v.FixedCameraPosition)
        v.LogError(
            "field 'LerpLocation' is set without 'FixedCameraPosition'; there is no viewpoint to glide, "
            "the glide is skipped");
    if (v.Repeat)
        return false;
    v.isComplete = v.flag.Load(v);
    // Removal waits for the end of the frame: a pulse in this frame must not start it.
    if (v.isComplete)
        v.started = true;
    return v.isComplete;
}

/// True at the volume's first "TriggerEnter" of this load: the pulse sends one message per collider,
/// so two colliders, or two reports in one pulse, would otherwise start it twice.
template <class V>
bool TemplateFirstEntry(V& v) {
    if (v.started)
        return false;
    v.started = true;
    v.LogInfo("entered");
    return true;
}

/// The entry sequence, after TemplateFirstEntry.
template <class V>
void TemplateEnter(V& v, const TemplateRules& rules) {
    v.thisCameraController = CinematicSteps::Camera();
    if (v.LerpLocation && v.FixedCameraPosition) {
        v.isTriggered = true;
        v.glide.Begin(*v.FixedCameraPosition);
    }
    CinematicSteps::SwitchOff(v.thisCollider.Get());
    if (v.AudioObject) {
        const float length = CinematicSteps::Narrate(v, v.AudioObject.get());
        v.StartCoroutine(v.WaitForEnd(length + 1.0f));
    } else {
        if constexpr (requires { v.OnSave(); })
            if (rules.saves && !CinematicSteps::ChainOf(v))
                v.OnSave();
        if constexpr (requires { v.EndCinematic; })
            if (rules.silentEndAtEntry && v.EndCinematic) {
                v.EndOfCinematic();
                return;
            }
    }
    if (v.ReduzePosition) {
        if (rules.landsReduze)
            CinematicSteps::LandReduze();
        v.Invoke("Movement", v.MovementDelay);
        v.Invoke("CameraTween", v.MovementDelay);
        return;
    }
    if (rules.stopsWithoutMark)
        CinematicSteps::StopReduze();
    v.CameraTween();
}

/// "CameraTween": the fixed shot, or the dynamic one of the targets and the camera's two defaults.
template <class V>
void TemplateShot(V& v) {
    CinematicSteps::Shot(v.thisCameraController.Get(), v.FixedCameraPosition.Get(), v.CameraTransition,
                         v.CinematicLookAt);
}

/// "Movement": Reduze to the mark, run or walk.
template <class V>
void TemplateWalk(V& v) {
    if (v.ReduzePosition)
        CinematicSteps::SendReduze(*v.ReduzePosition, *v.ReduzePosition, v.IsRun);
}

/// The end of the cinematic: the chain saved (before the camera moves), then the shot ended.
template <class V>
void TemplateEnd(V& v, const TemplateRules& rules) {
    v.LogInfo("the cinematic ends");
    if (rules.saves)
        if (CinematicTrain* train = CinematicSteps::ChainOf(v))
            train->OnSaveAll();
    CinematicSteps::EndShot(v.thisCameraController.Get(), static_cast<bool>(v.FixedCameraPosition),
                            static_cast<bool>(v.LerpLocation));
}

/// Every frame: the glide of the viewpoint, over the narration's length when there is one.
template <class V>
void TemplateGlide(V& v) {
    if (!v.isTriggered || !v.LerpLocation || !v.FixedCameraPosition)
        return;
    if (v.AudioObject && v.AudioObject->AudioClip)
        v.duration = CinematicSteps::ClipLength(v.AudioObject.get());
    v.glide.Step(*v.FixedCameraPosition, *v.LerpLocation, v.thisCurve, engine::Time::deltaTime(), v.duration);
}

} // namespace brisal
