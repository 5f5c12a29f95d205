#include "abilities/props/AnimationSwitch.h"

#include "core/common/Layers.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AnimationSwitch)
ENGINE_REGISTER_COMPONENT(AnimatorRandomSpeed)
ENGINE_REGISTER_COMPONENT(Fgt_LegacyAnimSequencePlayer)
ENGINE_REGISTER_COMPONENT(AutoAnimateComponent)

using engine::Random;
using engine::Time;

namespace {
/// How long the animation runs on after Reduze has gone.
constexpr float kSleepDelay = 5.0f;
} // namespace

// --- AnimationSwitch -----------------------------------------------------------------------------

void AnimationSwitch::Reflect(engine::TypeBuilder<AnimationSwitch>& t) {
    ENGINE_FIELD(animator).Required();
    ENGINE_FIELD(AmountOfIdleAnimations);
    ENGINE_FIELD(currentIdleAnimation);
    ENGINE_FIELD(SwitchTimer);
    ENGINE_FIELD(currentSwitchTimer);
}

void AnimationSwitch::Start() {
    if (!animator)
        LogError("'animator' is not set; the idle never changes");
}

void AnimationSwitch::Update() {
    currentSwitchTimer += Time::deltaTime();
    if (currentSwitchTimer < SwitchTimer)
        return;
    Random& random = Random::Global();
    currentSwitchTimer = 0.0f;
    SwitchTimer = random.Range(0.0f, 0.5f);
    currentIdleAnimation = random.RangeInclusive(1, AmountOfIdleAnimations);
    if (animator)
        animator->SetInteger("IdleState", currentIdleAnimation);
}

// --- AnimatorRandomSpeed -------------------------------------------------------------------------

void AnimatorRandomSpeed::Reflect(engine::TypeBuilder<AnimatorRandomSpeed>& t) {
    ENGINE_FIELD(minSpeed);
    ENGINE_FIELD(maxSpeed);
    ENGINE_FIELD(timer);
    ENGINE_FIELD(timerEnd);
}

void AnimatorRandomSpeed::Start() {
    thisAnimator = GetComponentInChildren<engine::Animator>();
    if (!thisAnimator) {
        // A prop left without its animation is not worth keeping in the scene.
        LogWarning("no animator on the object or its children; the object is removed");
        engine::Destroy(gameObject());
    }
}

void AnimatorRandomSpeed::Update() {
    timer += Time::deltaTime();
    if (timer <= timerEnd)
        return;
    Random& random = Random::Global();
    timer = 0.0f;
    timerEnd = static_cast<float>(random.RangeInclusive(5, 14));
    const float speed = random.Range(minSpeed, maxSpeed);
    if (thisAnimator)
        thisAnimator->speed = speed;
}

// --- Fgt_LegacyAnimSequencePlayer ----------------------------------------------------------------

void Fgt_LegacyAnimSequencePlayer::Reflect(engine::TypeBuilder<Fgt_LegacyAnimSequencePlayer>& t) {
    ENGINE_FIELD(anims);
    ENGINE_FIELD(next);
    ENGINE_FIELD(animName);
    ENGINE_FIELD(time);
}

void Fgt_LegacyAnimSequencePlayer::Start() {
    player_ = GetComponent<engine::Animation>();
    if (!player_)
        LogError("the object has no legacy clip player; the sequence does not play");
    if (anims.empty())
        LogWarning("'anims' is empty; the sequence does not play");
    // The player plays by name: clips of the sequence it does not hold yet are handed to it once.
    if (player_)
        for (const std::shared_ptr<engine::AnimationClip>& clip : anims)
            if (clip && !player_->GetClip(clip->name()))
                player_->AddClip(clip, clip->name());
}

void Fgt_LegacyAnimSequencePlayer::Update() {
    if (!player_ || anims.empty())
        return;
    // An index set out of range in the scene starts the sequence over.
    if (next < 0 || next >= static_cast<int>(anims.size()))
        next = 0;
    const engine::AnimationClip* clip = anims[next].get();
    if (!clip) {
        // A missing clip in the list is passed over.
        next = (next + 1) % static_cast<int>(anims.size());
        started_ = false;
        return;
    }
    animName = clip->name();
    time += Time::deltaTime();
    if (!player_->IsPlaying(animName)) {
        // A clip that does not loop stops by itself at its end, in the very frame its time reaches
        // its length: that is the moment to go on to the next one, not to replay it.
        if (started_) {
            next = (next + 1) % static_cast<int>(anims.size());
            clip = anims[next].get();
            started_ = false;
            if (!clip)
                return;
            animName = clip->name();
        }
        time = 0.0f;
        player_->Play(animName);
        started_ = true;
    }
    if (time > clip->length()) {
        next = (next + 1) % static_cast<int>(anims.size());
        started_ = false;
    }
}

// --- AutoAnimateComponent ------------------------------------------------------------------------

void AutoAnimateComponent::Reflect(engine::TypeBuilder<AutoAnimateComponent>& t) {
    ENGINE_FIELD(MyAnimator).Required();
    ENGINE_HANDLER(LateStart);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
    ENGINE_HANDLER(Disable);
}

void AutoAnimateComponent::Start() {
    if (!MyAnimator)
        LogError("'MyAnimator' is not set; the prop never animates");
    Invoke("LateStart", 1.0f);
}

void AutoAnimateComponent::LateStart() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    if (MyAnimator)
        MyAnimator->SetEnabled(false);
}

void AutoAnimateComponent::TriggerEnter() {
    CancelInvoke("Disable");
    if (!MyAnimator)
        return;
    MyAnimator->SetEnabled(true);
    MyAnimator->speed = Random::Global().Range(0.25f, 1.0f);
    MyAnimator->SetTrigger("Activate");
}

void AutoAnimateComponent::TriggerExit() {
    if (MyAnimator) {
        MyAnimator->speed = Random::Global().Range(0.25f, 1.0f);
        MyAnimator->SetTrigger("DeActivate");
    }
    Invoke("Disable", kSleepDelay);
}

void AutoAnimateComponent::Disable() {
    if (MyAnimator)
        MyAnimator->SetEnabled(false);
}

} // namespace brisal
