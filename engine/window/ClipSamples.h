#pragma once
// The sample data of clips, decoded once for the audio device: stereo floats at the device's
// rate. Clips read from WAVE files (integer PCM of 8, 16, 24 or 32 bits, or 32-bit float) have
// samples; clips described in JSON have only a length and stay silent, unless they name a WAVE
// file of "samples" that repeats through their length. The made sounds peak anywhere from -14 to
// -4 dBFS, so each clip is brought to one peak as it is decoded for the device: the sources' and
// options' volumes then set how loud it is heard.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;

/// A clip's sound: interleaved left and right at `rate` sample frames per second.
struct StereoSamples {
    int rate = 48000;
    std::vector<float> frames; // left, right, left, right ...
    /// The clip's own length in frames at `rate` when it is longer than the samples, which then
    /// repeat through it (a JSON clip naming a short loop); 0: the samples' length.
    std::size_t clipFrames = 0;
    std::size_t FrameCount() const { return frames.size() / 2; }
};

class ClipSamples {
public:
    explicit ClipSamples(int rate) : rate_(rate) {}

    /// The clip's samples; null when it has none (no file, or one that does not decode).
    const StereoSamples* Of(const AudioClip& clip);
    /// Decodes a WAVE file into stereo at `rate`; false with `error` set when it cannot.
    static bool DecodeWav(const std::string& path, int rate, StereoSamples& out, std::string& error);
    /// The peak every clip is heard at, at full volume: -1 dBFS.
    static constexpr float kPeak = 0.89f;
    /// Scales the samples so their largest is `peak`; silence stays silent.
    static void Normalize(StereoSamples& samples, float peak);

private:
    struct Entry {
        std::weak_ptr<const AudioClip> owner;
        std::unique_ptr<StereoSamples> samples; // null: nothing to hear
        bool tried = false;
    };
    int rate_;
    std::unordered_map<const AudioClip*, Entry> entries_;
};

} // namespace engine
