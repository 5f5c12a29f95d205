#pragma once
// Mixes the voices the headless mixer reports into one stereo block for the audio device: each
// voice from its playback position at its volume and pitch, looping clips wrapping round, the
// sum limited softly within -1..1. No device here, so it can be tested on its own.

#include "engine/audio/AudioMixer.h"
#include "engine/window/ClipSamples.h"

#include <vector>

namespace engine {

class VoiceMixer {
public:
    explicit VoiceMixer(int rate) : rate_(rate), samples_(rate) {}

    /// Mixes `frames` sample frames of every voice of `mixer` into `out` (2 floats a frame).
    void Mix(const AudioMixer& mixer, int frames, std::vector<float>& out);
    /// Adds one voice's `frames` from `start` seconds into `out`.
    static void AddVoice(const StereoSamples& sound, double start, float volume, float pitch, bool loop, int frames,
                         std::vector<float>& out);
    int rate() const { return rate_; }
    /// One sample of the sum as the device gets it: unchanged up to 0.8, then bent smoothly
    /// towards full scale, never past it.
    static float Limit(float sample);

private:
    int rate_;
    ClipSamples samples_;
    std::vector<AudioVoiceRef> voices_;
};

} // namespace engine
