#pragma once
// Sounds fired from animation clips. AnimatorSFX_Behaviour marks the clip named AnimationName of its
// animator's controller with an "OnPlaySFX" event at TriggerTime; AnimatorSFX_Event on the animator's
// object receives it and plays the matching clips at its position. The event goes into the shared
// clip, so animators without a receiver also fire it; the engine drops such events silently.

#include "engine/core/Component.h"
#include "engine/math/Random.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AnimatorSFX_Event : public engine::Behaviour {
    ENGINE_COMPONENT(AnimatorSFX_Event, engine::Behaviour)
public:
    /// Name of the handler the animation events call.
    static constexpr const char* kHandler = "OnPlaySFX";

    /// The clips this object's animation events may play.
    std::vector<std::shared_ptr<engine::AudioClip>> ThisAudio;

    /// Handler "OnPlaySFX" (string).
    static void Reflect(engine::TypeBuilder<AnimatorSFX_Event>& t);

    /// Adds `_audio` to ThisAudio unless it is already there.
    void OnSetup(const std::shared_ptr<engine::AudioClip>& _audio);
    /// An animation event: every clip of ThisAudio named `_name` plays here at volume 0.2..0.5,
    /// pitch-shifted.
    void OnPlaySFX(const std::string& _name);

protected:
    void Awake() override;

private:
    /// The volumes' own draws, seeded from the object's name: a sound fired by a clip does not move
    /// the draws the creatures make.
    engine::Random random_;
};

class AnimatorSFX_Behaviour : public engine::Behaviour {
    ENGINE_COMPONENT(AnimatorSFX_Behaviour, engine::Behaviour)
public:
    /// The clip to play.
    std::shared_ptr<engine::AudioClip> ThisAudio;
    /// The animation clip to mark.
    std::string AnimationName;
    /// Seconds into the animation clip at which the sound fires.
    float TriggerTime = 0.0f;
    /// The first animator on the object or its children (found at the first frame).
    engine::Ref<engine::Animator> thisAnimator;

    /// Fields "ThisAudio", "AnimationName", "TriggerTime".
    static void Reflect(engine::TypeBuilder<AnimatorSFX_Behaviour>& t);

protected:
    void Start() override;
};

} // namespace brisal
