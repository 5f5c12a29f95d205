#pragma once
// The facts a RIFF/WAVE header gives without reading any sample: rate, channels and length.

#include <cstdint>
#include <istream>
#include <string>

namespace engine {

/// What the "fmt " and "data" chunks of a WAVE file say.
struct WavInfo {
    /// Format tag of the "fmt " chunk (1 = integer PCM, 3 = float, 0xFFFE = extensible).
    int format = 0;
    /// Interleaved channels.
    int channels = 0;
    /// Sample frames per second.
    int sampleRate = 0;
    /// Bytes per sample frame (all channels).
    int blockAlign = 0;
    /// Bits per single sample.
    int bitsPerSample = 0;
    /// Sample frames present in the data chunk.
    uint64_t frames = 0;

    /// Seconds of sound.
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

/// Reads the header of a WAVE stream; false with `error` set when it is not one or is broken.
/// Only chunk headers and the "fmt " chunk are read, so large files cost nothing.
bool ReadWavInfo(std::istream& in, WavInfo& out, std::string& error);
/// ReadWavInfo on a file; a missing or unreadable file is an error too.
bool ReadWavFile(const std::string& path, WavInfo& out, std::string& error);

} // namespace engine
