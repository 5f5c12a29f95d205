#pragma once
// Animator drivers for props: random idle variants, random playback speeds, legacy clips played
// one after another, and an animation that runs only while Reduze is near.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animation;
class AnimationClip;
class Animator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// Picks a random idle variant ("IdleState", 1 to AmountOfIdleAnimations) at random short intervals.
class AnimationSwitch : public engine::Behaviour {
    ENGINE_COMPONENT(AnimationSwitch, engine::Behaviour)
public:
    engine::Ref<engine::Animator> animator;
    int AmountOfIdleAnimations = 1;
    int currentIdleAnimation = 1;
    /// Seconds until the next pick; drawn anew from 0 to 0.5 at each pick.
    float SwitchTimer = 0.5f;
    float currentSwitchTimer = 0.0f;

    static void Reflect(engine::TypeBuilder<AnimationSwitch>& t);

protected:
    void Start() override;
    void Update() override;
};

/// Varies the playback speed of the first animator of its object and children every 5 to 14 s, so
/// that copies of a prop fall out of step; removes its object when there is no animator.
class AnimatorRandomSpeed : public engine::Behaviour {
    ENGINE_COMPONENT(AnimatorRandomSpeed, engine::Behaviour)
public:
    float minSpeed = 0.1f;
    float maxSpeed = 1.0f;
    float timer = 0.0f;
    float timerEnd = 0.0f;
    engine::Ref<engine::Animator> thisAnimator;

    static void Reflect(engine::TypeBuilder<AnimatorRandomSpeed>& t);

protected:
    void Start() override;
    void Update() override;
};

/// Plays `anims` one after another in a loop on the object's legacy clip player.
class Fgt_LegacyAnimSequencePlayer : public engine::Behaviour {
    ENGINE_COMPONENT(Fgt_LegacyAnimSequencePlayer, engine::Behaviour)
public:
    std::vector<std::shared_ptr<engine::AnimationClip>> anims;
    /// Index of the clip now played.
    int next = 0;
    /// Name of that clip.
    std::string animName;
    /// Seconds it has played.
    float time = 0.0f;

    static void Reflect(engine::TypeBuilder<Fgt_LegacyAnimSequencePlayer>& t);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Animation> player_;
    bool started_ = false; // the clip at `next` was started by this player and may have ended since
};

/// A prop whose animation plays only while Reduze is near: woken by "TriggerEnter", put to sleep
/// 5 s after "TriggerExit" unless he comes back first.
class AutoAnimateComponent : public engine::Behaviour {
    ENGINE_COMPONENT(AutoAnimateComponent, engine::Behaviour)
public:
    engine::Ref<engine::Animator> MyAnimator;

    static void Reflect(engine::TypeBuilder<AutoAnimateComponent>& t);

    /// 1 s after the first frame: off the ray tests' layers, animator asleep.
    void LateStart();
    void TriggerEnter();
    void TriggerExit();
    /// 5 s after Reduze left: the animator sleeps.
    void Disable();

protected:
    void Start() override;
};

} // namespace brisal
