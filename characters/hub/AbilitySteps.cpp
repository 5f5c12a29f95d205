/*
 * Small steps for the ability code, each of which looks up its manager or target at the moment of
 * the call and quietly does nothing when one is absent, so callers need no checks of their own.
 * None of them keeps state between calls.
 */
#include "characters/hub/AbilitySteps.h"

#include "characters/fronts/AbilityMarkers.h"
#include "core/sound/AudioManager.h"
#include "core/sound/MusicManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"

namespace brisal {

void PlaySoundAt(const std::shared_ptr<engine::AudioClip>& clip, const engine::GameObject* anchor,
                 float volume, bool pitchShift) {
    AudioManager* audio = AudioManager::Instance.Get();
    if (!audio || !clip || !anchor)
        return;
    audio->OnPlaySFX(clip, volume, anchor->transform()->position(), {.pitchShift = pitchShift});
}

void CreateEffectAt(const engine::Ref<engine::GameObject>& effect, const engine::GameObject* anchor,
                    const engine::Vector3& offset) {
    if (!effect || !anchor)
        return;
    // The offset is added along the world axes and the effect starts unrotated, so turning the
    // anchor changes neither.
    engine::Instantiate(effect.Get(), anchor->transform()->position() + offset,
                        engine::QuaternionMath::Identity());
}

void PlayAbilityMusic() {
    if (MusicManager::Instance)
        MusicManager::Instance->OnAwesomeMusic(true, true);
}

ReduzeAbilityMarker* MarkerOf(const engine::Ref<engine::Transform>& entry) {
    return entry ? entry->gameObject()->GetComponent<ReduzeAbilityMarker>() : nullptr;
}

} // namespace brisal
