#pragma once
// The habits every puzzle and mechanism shares, as steps they call: no base class, no manager and no
// registry join them.
// - One bool outcome saved under the per-object key of the puzzle's own object, or of the object a
//   scene field names for it (SaveObject, GateSaveObject).
// - A loaded outcome is replayed at once at the first frame: animators jump to their end trigger at
//   a raised playback speed and are set back to speed 1 by a delayed call 0.1 s later, the colliders
//   the abilities reach it through go off, and no shot or narration starts.
// - Endings are a fixed camera shot, the narration pair and positional sounds at the puzzle.
// Unset optional references make the step they serve do nothing.

#include "core/common/E_CameraStates.h"
#include "engine/core/Name.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class Collider;
class Component;
class GameObject;
class SphereCollider;
class Transform;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;
class Puzzle_Gate;

class PuzzleSteps {
public:
    /// Seconds from an instant replay to the animators' speed going back to 1.
    static constexpr float kLateStartDelay = 0.1f;

    /// The save key: `saveObject`'s per-object key when given, else `self`'s object's.
    static std::string Key(const engine::Component& self, const engine::GameObject* saveObject = nullptr);
    /// The saved outcome (false when never saved).
    static bool Load(const engine::Component& self, const engine::GameObject* saveObject = nullptr);
    /// Saves the outcome.
    static void Save(const engine::Component& self, bool value, const engine::GameObject* saveObject = nullptr);

    /// Sets a trigger; nothing without an animator.
    static void Trigger(engine::Animator* animator, engine::Name trigger);
    /// The instant form: the animator at `speed`, then the trigger.
    static void JumpToEnd(engine::Animator* animator, engine::Name trigger, float speed);
    /// Back to playback speed 1 (the delayed half of JumpToEnd).
    static void NormalSpeed(engine::Animator* animator);

    /// Shows or hides an object; nothing without one.
    static void Show(engine::GameObject* object, bool shown);
    /// Switches a collider; nothing without one.
    static void Switch(engine::Collider* collider, bool on);
    /// Switches every collider of a list.
    template <class C>
    static void SwitchAll(const std::vector<engine::Ref<C>>& colliders, bool on) {
        for (const engine::Ref<C>& c : colliders)
            Switch(c.Get(), on);
    }

    /// A positional one-shot at `position`; nothing without a clip or sound manager.
    static void PlayAt(const std::shared_ptr<engine::AudioClip>& clip, const engine::Vector3& position,
                       float volume = 1.0f, bool pitchShift = false);
    /// A 2D one-shot; nothing without a clip or sound manager.
    static void Play2D(const std::shared_ptr<engine::AudioClip>& clip, float volume);

    /// A fixed shot at `mark` (`field` names it in the error when it is missing); seconds 0 holds it.
    static void Shot(const engine::Component& self, engine::GameObject* mark, const char* field,
                     E_CameraTransitions transition, float seconds);
    /// The gameplay camera's controller; null where there is none (no shots are taken then).
    static CameraController* Camera();
    /// Ends the running fixed shot.
    static void EndShot(const engine::Component& self, E_CameraTransitions transition);
    /// A small camera shake.
    static void Shake(const engine::Component& self, float seconds);
    /// The narration pair; a missing asset is reported naming `field`.
    static void Narrate(const engine::Component& self, const AudioFileObjectClass* asset, const char* field);
    /// The clip length of a narration asset; 0 without one.
    static float NarrationLength(const AudioFileObjectClass* asset);

    /// The registered gate, for a check to report to; without one, `self` logs once (through
    /// `reported`) and the caller skips the report.
    static Puzzle_Gate* Gate(const engine::Component& self, bool& reported);

    /// Reduze's root object; null before the characters exist.
    static engine::GameObject* ReduzeRoot();
};

} // namespace brisal
