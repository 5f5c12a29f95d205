#pragma once
// The audio device of a window: each frame the voices the headless mixer moved on are mixed for
// the frame's length and queued to SDL's device (48 kHz stereo). Queuing never blocks, so a frame
// never waits on audio; when the queue holds more than a few frames (the game ran ahead of the
// device) the frame's sound is dropped rather than letting the delay grow.

#include "engine/window/VoiceMixer.h"

#include <cstdint>
#include <vector>

namespace engine {

class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// False when no device could be opened (the game plays on in silence).
    bool isOpen() const { return device_ != 0; }
    /// Mixes and queues `seconds` of sound.
    void Play(const AudioMixer& mixer, double seconds);

private:
    std::uint32_t device_ = 0;
    bool started_ = false;
    int rate_ = 48000;
    double owed_ = 0.0; // fractions of a sample frame carried to the next frame
    VoiceMixer mixer_{48000};
    std::vector<float> block_;
};

} // namespace engine
