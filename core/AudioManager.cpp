/*
 * Keeps one manager reachable through Instance and exposes its two volumes to reflection. A second
 * manager leaves Instance alone, and only the registered one clears it on destruction.
 */
#include "core/AudioManager.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AudioManager)

engine::Ref<AudioManager> AudioManager::Instance;

void AudioManager::Reflect(engine::TypeBuilder<AudioManager>& t) {
    t.Field("soundFXVolume", &AudioManager::soundFXVolume);
    t.Field("narrationVolume", &AudioManager::narrationVolume);
}

void AudioManager::Awake() {
    if (!Instance)
        Instance = this;
}

void AudioManager::OnDestroy() {
    if (Instance.Get() == this)
        Instance.Reset();
}

} // namespace brisal
