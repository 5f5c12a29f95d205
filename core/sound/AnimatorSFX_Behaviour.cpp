/*
 * Ties a sound to a moment in an animation clip. At Start the behaviour finds an animator, makes
 * sure its object has one receiver, gives the receiver the audio clip and adds an event to the
 * matching animation clips. When playback reaches that event, the receiver looks the sound up by
 * the name the event carries and passes it to AudioManager as a positional sound.
 */
#include "core/sound/AnimatorSFX_Behaviour.h"

#include "core/sound/AudioManager.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(AnimatorSFX_Event)
ENGINE_REGISTER_COMPONENT(AnimatorSFX_Behaviour)

void AnimatorSFX_Event::Reflect(engine::TypeBuilder<AnimatorSFX_Event>& t) {
    // Registered under the same constant that Start writes into the event, so the two names cannot
    // drift apart.
    t.Handler(kHandler, &AnimatorSFX_Event::OnPlaySFX);
}

void AnimatorSFX_Event::Awake() {
    // Objects with equal names get the same seed and so the same series of volumes.
    random_.SetSeed(engine::Random::SeedFrom(gameObject()->name()));
}

void AnimatorSFX_Event::OnSetup(const std::shared_ptr<engine::AudioClip>& _audio) {
    // Duplicates must stay out because OnPlaySFX does not stop at the first match: a clip listed
    // twice would sound twice.
    if (_audio && std::find(ThisAudio.begin(), ThisAudio.end(), _audio) == ThisAudio.end())
        ThisAudio.push_back(_audio);
}

void AnimatorSFX_Event::OnPlaySFX(const std::string& _name) {
    if (!AudioManager::Instance)
        return;
    for (const auto& clip : ThisAudio)
        if (clip && clip->name() == _name) {
            LogInfo("plays '{}'", _name);
            AudioManager::Instance->OnPlaySFX(clip, random_.Range(0.2f, 0.5f), transform()->position(),
                                              {.pitchShift = true});
        }
}

void AnimatorSFX_Behaviour::Reflect(engine::TypeBuilder<AnimatorSFX_Behaviour>& t) {
    ENGINE_FIELD(ThisAudio);
    ENGINE_FIELD(AnimationName);
    ENGINE_FIELD(TriggerTime);
}

void AnimatorSFX_Behaviour::Start() {
    // Animators on inactive children are passed over, as the scene data expects.
    engine::Animator* animator = GetComponentInChildren<engine::Animator>();
    thisAnimator = animator;
    if (!animator || !ThisAudio || AnimationName.empty())
        return;
    engine::GameObject* target = animator->gameObject();
    auto* receiver = target->GetComponent<AnimatorSFX_Event>();
    // An existing receiver is reused, so several behaviours that reach the same animator add their
    // sounds to one list.
    if (!receiver)
        receiver = target->AddComponent<AnimatorSFX_Event>();
    receiver->OnSetup(ThisAudio);
    const auto& controller = animator->runtimeAnimatorController();
    if (!controller)
        return;
    for (const auto& clip : controller->animationClips()) {
        // The animation clip is shared between animators. Without the HasEventAt test, three
        // objects with the same setup would leave three events at one time, and each pass would
        // play the sound three times.
        if (!clip || clip->name() != AnimationName || clip->HasEventAt(TriggerTime))
            continue;
        engine::AnimationEvent event;
        event.time = TriggerTime;
        event.functionName = engine::Name(AnimatorSFX_Event::kHandler);
        // Only the name travels with the event; it has to equal the name of a clip in the
        // receiver's list, or nothing plays.
        event.stringParameter = ThisAudio->name();
        clip->AddEvent(std::move(event));
    }
}

} // namespace brisal
