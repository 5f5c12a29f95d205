/*
 * Forwards the static volume and pause calls to the running engine's mixer, and signs each
 * listener in and out as it is enabled and disabled. With no engine running, the setters do
 * nothing and the getters answer 1 and false.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Reflection.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioListener)

float AudioListener::volume() {
    AudioMixer* mixer = AudioMixer::Current();
    return mixer ? mixer->ListenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float value) {
    if (AudioMixer* mixer = AudioMixer::Current())
        mixer->SetListenerVolume(value);
}

bool AudioListener::pause() {
    AudioMixer* mixer = AudioMixer::Current();
    return mixer && mixer->ListenerPaused();
}

void AudioListener::SetPause(bool value) {
    if (AudioMixer* mixer = AudioMixer::Current())
        mixer->SetListenerPaused(value);
}

void AudioListener::OnEnable() {
    mixer_ = AudioMixer::Current();
    if (mixer_)
        mixer_->AddListener(this);
}

void AudioListener::OnDisable() {
    // Uses the mixer kept by OnEnable, not Current(), so the listener leaves the same list it
    // joined.
    if (mixer_)
        mixer_->RemoveListener(this);
    mixer_ = nullptr;
}

} // namespace engine
