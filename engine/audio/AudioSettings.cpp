/*
 * A static front for the running engine's mixer, which owns the configuration, the handlers and
 * the output clock. The mixer is looked up anew on each call that needs it, so no state is kept
 * here. Without one, the getters fall back to a default configuration and time 0, and only Reset
 * logs an error.
 */
#include "engine/audio/AudioSettings.h"

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"

namespace engine {

AudioConfiguration AudioSettings::GetConfiguration() {
    AudioMixer* mixer = AudioMixer::Current();
    return mixer ? mixer->Configuration() : AudioConfiguration{};
}

bool AudioSettings::Reset(const AudioConfiguration& config) {
    AudioMixer* mixer = AudioMixer::Current();
    if (!mixer) {
        Log::Error("AudioSettings::Reset: no engine is running, so there is no audio output to reset");
        return false;
    }
    // The range checks are the mixer's; only the missing engine is handled here.
    return mixer->Reset(config);
}

AudioSpeakerMode AudioSettings::speakerMode() {
    return GetConfiguration().speakerMode;
}

AudioSpeakerMode AudioSettings::driverCapabilities() {
    return AudioSpeakerMode::Mode7point1;
}

int AudioSettings::outputSampleRate() {
    return GetConfiguration().sampleRate;
}

double AudioSettings::dspTime() {
    AudioMixer* mixer = AudioMixer::Current();
    return mixer ? mixer->DspTime() : 0.0;
}

int AudioSettings::AddConfigurationChangedHandler(ConfigurationChanged handler) {
    AudioMixer* mixer = AudioMixer::Current();
    // Without a mixer the handler is dropped and 0 returned, an id that no mixer handler has.
    return mixer ? mixer->AddConfigurationChangedHandler(std::move(handler)) : 0;
}

void AudioSettings::RemoveConfigurationChangedHandler(int id) {
    if (AudioMixer* mixer = AudioMixer::Current())
        mixer->RemoveConfigurationChangedHandler(id);
}

} // namespace engine
