#pragma once
// The steps the story volumes share: their done flag, the chain they may belong to, the narration,
// the shot (fixed or dynamic) and its end, sending Reduze to a mark, and the glide of a viewpoint.
// Each volume keeps its own fields and its own order of steps; these are the steps it calls. A step
// whose camera, hub or field is missing does nothing (the volume reports wiring faults at load).

#include "core/common/E_CameraStates.h"

#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <string>
#include <vector>

namespace engine {
class AnimationCurve;
class Collider;
class Component;
class GameObject;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;
class CinematicTrain;

/// A volume's done flag under its object's key. The key is taken at the first use (the volume's
/// first frame) and kept, so that an object moved before it saves still saves under the key its
/// next load reads.
class VolumeFlag {
public:
    /// The stored flag; false when absent.
    bool Load(const engine::Component& owner);
    /// Stores the flag as true.
    void Save(const engine::Component& owner);
    const std::string& Key(const engine::Component& owner);

private:
    std::string key_;
};

/// A viewpoint's glide from the pose it had when the glide began towards a target's current pose.
struct CinematicGlide {
    /// Progress; 1 and beyond hold the target pose.
    float time = 0.0f;
    engine::Vector3 startingPos{0, 0, 0};
    engine::Quaternion startingRot{};

    /// Starts over from `viewpoint`'s world pose.
    void Begin(const engine::GameObject& viewpoint);
    /// Advances by `dt` / `length` and places `viewpoint` on the blend of the start pose and
    /// `target`'s pose by the curve (clamped to 0..1; the rotation a normalised linear blend). A
    /// length of 0 or less puts it on the end pose at once (a glide of no length has no middle).
    void Step(engine::GameObject& viewpoint, const engine::GameObject& target,
              const engine::AnimationCurve& curve, float dt, float length);
};

class CinematicSteps {
public:
    /// The easing the volumes glide by unless the scene sets one: 3t² − 2t³, held outside 0..1.
    static engine::AnimationCurve DefaultCurve();
    /// The gameplay camera's controller on the main camera; null when there is none.
    static CameraController* Camera();
    /// The train of the volume's parent, when the parent carries one (asked at the moment of the step).
    static CinematicTrain* ChainOf(const engine::Component& volume);
    /// The narration pair of `asset` (no subtitles when the language has none); the clip's length.
    static float Narrate(const engine::Component& volume, const AudioFileObjectClass* asset);
    /// The length of the asset's clip in seconds; 0 without a clip.
    static float ClipLength(const AudioFileObjectClass* asset);
    /// Switches the collider off, so that the pulse reaches the volume no more.
    static void SwitchOff(engine::Collider* collider);
    /// Switches a scene object on or off when it is set.
    static void SetActive(engine::GameObject* object, bool active);
    static void SetActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active);

    /// A fixed shot from `viewpoint`, held until it is ended (no delay).
    static void FixedShot(CameraController* camera, engine::GameObject* viewpoint,
                          E_CameraTransitions transition);
    /// Ends the running fixed shot (the camera ends it with the transition stored at its start).
    static void EndFixedShot(CameraController* camera, E_CameraTransitions transition);
    /// The template's shot: fixed from `viewpoint` when set; otherwise the camera's two default
    /// targets are appended to `lookAt` and a dynamic shot of the list starts, unless a dynamic
    /// shot younger than 2 s runs.
    static void Shot(CameraController* camera, engine::GameObject* viewpoint, E_CameraTransitions transition,
                     std::vector<engine::Ref<engine::GameObject>>& lookAt);
    /// The template's end of a shot: the fixed one ended (`Fade` with a glide, `Lerp` without) or
    /// the dynamic one switched off.
    static void EndShot(CameraController* camera, bool fixed, bool glided);

    /// Lands Reduze when he flies.
    static void LandReduze();
    /// Sends Reduze to `mark`'s position, turning to `heading`'s rotation at the end, then running or
    /// walking (set after the destination, so it overrides the choice by distance).
    static void SendReduze(const engine::GameObject& mark, const engine::GameObject& heading, bool run);
    /// Reduze stops where he is.
    static void StopReduze();
    /// The hub's save of Reduze's location.
    static void SavePlayerLocation();
};

} // namespace brisal
