/*
 * Collects the audio sources of the music object's children and switches the fade rate between a
 * quick and a normal value. OnSetVolume starts the quick phase, and a delayed SetVolumeDelay ends
 * it.
 */
#include "core/MusicManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MusicManager)

engine::Ref<MusicManager> MusicManager::Instance;

void MusicManager::Reflect(engine::TypeBuilder<MusicManager>& t) {
    t.Field("fadeAudioSpeed", &MusicManager::fadeAudioSpeed);
    t.Handler("OnSetVolume", &MusicManager::OnSetVolume);
    // OnSetVolume schedules this handler by the same string, so the two must change together.
    t.Handler("SetVolumeDelay", &MusicManager::SetVolumeDelay);
}

void MusicManager::Awake() {
    if (!Instance)
        Instance = this;
}

void MusicManager::Start() {
    AllMusicSources.clear();
    for (engine::Transform* child : transform()->Children())
        if (auto* source = child->GetComponent<engine::AudioSource>())
            AllMusicSources.emplace_back(source);
}

void MusicManager::OnDestroy() {
    if (Instance.Get() == this)
        Instance.Reset();
}

void MusicManager::OnSetVolume() {
    fadeAudioSpeed = kVolumeChangeFadeSpeed;
    static const engine::Name kSetVolumeDelay("SetVolumeDelay");
    // Dropping the pending call restarts the wait: with changes at 0 s and 1.5 s, the normal rate
    // returns at 3.5 s, not at 2 s.
    CancelInvoke(kSetVolumeDelay);
    Invoke(kSetVolumeDelay, 2.0f);
}

void MusicManager::SetVolumeDelay() {
    fadeAudioSpeed = kNormalFadeSpeed;
}

} // namespace brisal
