#pragma once
// The audio output's configuration. Reset reopens the (headless) device with a new configuration:
// as on real hardware, every source stops, and the configuration-changed handlers run.

#include "engine/core/Enum.h"

#include <functional>

namespace engine {

/// Speaker layouts, numbered as audio drivers number them.
ENGINE_ENUM(AudioSpeakerMode, Mono = 1, Stereo = 2, Quad = 3, Surround = 4, Mode5point1 = 5, Mode7point1 = 6,
            Prologic = 7)

/// What the output device is opened with.
struct AudioConfiguration {
    /// Speaker layout.
    AudioSpeakerMode speakerMode = AudioSpeakerMode::Stereo;
    /// Samples per mixing block.
    int dspBufferSize = 1024;
    /// Output samples per second.
    int sampleRate = 48000;
    /// Voices mixed at once.
    int numRealVoices = 32;
    /// Voices tracked (the quietest beyond numRealVoices are not mixed).
    int numVirtualVoices = 512;
};

class AudioSettings {
public:
    /// Called after the configuration changed; `deviceWasChanged` is true when the device itself did.
    using ConfigurationChanged = std::function<void(bool deviceWasChanged)>;

    /// The configuration in use.
    static AudioConfiguration GetConfiguration();
    /// Reopens the output with `config`: every source stops and the handlers run. False (logged)
    /// when a value is out of range or no engine runs; the old configuration stays.
    static bool Reset(const AudioConfiguration& config);
    /// The speaker layout in use.
    static AudioSpeakerMode speakerMode();
    /// The richest layout the device offers (headless: 7.1).
    static AudioSpeakerMode driverCapabilities();
    /// Output samples per second.
    static int outputSampleRate();
    /// Seconds of sound output since the engine started (unscaled, never paused).
    static double dspTime();
    /// Adds a configuration-changed handler; the id removes it.
    static int AddConfigurationChangedHandler(ConfigurationChanged handler);
    /// Removes a handler added before; unknown ids are ignored.
    static void RemoveConfigurationChangedHandler(int id);
};

} // namespace engine
