/*
 * Turns WAVE files into stereo floats at the device's rate and keeps the result for each clip. Of
 * is the way in: on the first request for a clip it has DecodeWav read and resample the file,
 * notes whether the samples must repeat to fill the clip, and has Normalize bring them to the
 * common peak. Later requests get the stored result, including the null of a clip that could not
 * be decoded.
 */
#include "engine/window/ClipSamples.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Put together byte by byte, so the result depends neither on the host's byte order nor on the
// alignment of `p`.
std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// One sample of `bits` at `p` as -1..1.
float Sample(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return f;
    }
    switch (bits) {
    case 8:
        // 8-bit WAVE samples are unsigned with silence at 128: 0 becomes -1 and 255 about 0.992.
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<std::int16_t>(Le16(p))) / 32768.0f;
    case 24: {
        // The three bytes go into the top of the word so that their sign bit becomes the word's;
        // shifting back by 8 then keeps the sign. FF FF FF becomes -1, not 16777215.
        std::int32_t v = static_cast<std::int32_t>((std::uint32_t(p[0]) << 8) | (std::uint32_t(p[1]) << 16) |
                                                   (std::uint32_t(p[2]) << 24));
        return static_cast<float>(v >> 8) / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<std::int32_t>(Le32(p))) / 2147483648.0f;
    }
}

} // namespace

// Walks the file's chunks for the format and the data, then resamples. `out` is not touched until
// the format has been accepted.
bool ClipSamples::DecodeWav(const std::string& path, int rate, StereoSamples& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot open '{}'", path);
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = fmt::format("'{}' is not a WAVE file", path);
        return false;
    }
    int format = 0, channels = 0, sourceRate = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = Le32(chunk + 4);
        // A chunk may claim more bytes than the file has; only those present are used, so a file
        // cut short plays up to the cut.
        const std::size_t room = std::min(size, bytes.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && room >= 16) {
            format = Le16(chunk + 8);
            channels = Le16(chunk + 10);
            sourceRate = static_cast<int>(Le32(chunk + 12));
            bits = Le16(chunk + 22);
            // The tag lies 24 bytes into the chunk's body and is two bytes long, hence the 26.
            if (format == 0xFFFE && room >= 26)
                format = Le16(chunk + 32); // the sub-format's tag
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = room;
        }
        // Chunks start at even offsets: one of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    const bool isFloat = format == 3 && bits == 32;
    if (!data || channels < 1 || sourceRate < 1 || !(format == 1 || isFloat) ||
        !(bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        error = fmt::format("'{}': only integer PCM and 32-bit float WAVE data are played", path);
        return false;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
    const std::size_t sourceFrames = dataSize / frameBytes;
    // Linear resampling to the device's rate; mono goes to both sides, extra channels are dropped.
    const double step = static_cast<double>(sourceRate) / rate;
    // 100 frames at 24000 for a device at 48000 give a step of 0.5 and 200 frames. A file with no
    // whole frame decodes to an empty result, and `read`, which needs at least one frame, is then
    // never called.
    const std::size_t frames = sourceFrames == 0 ? 0 : static_cast<std::size_t>(static_cast<double>(sourceFrames) / step);
    out.rate = rate;
    out.frames.resize(frames * 2);
    auto read = [&](std::size_t frame, int channel) {
        // Interpolation asks for the frame after the last one, which is answered with the last: in
        // the example above, output frame 199 lies at 99.5 and blends frame 99 with itself.
        const std::size_t f = std::min(frame, sourceFrames - 1);
        return Sample(data + f * frameBytes + static_cast<std::size_t>(std::min(channel, channels - 1)) * (bits / 8),
                      bits, isFloat);
    };
    for (std::size_t i = 0; i < frames; ++i) {
        const double position = static_cast<double>(i) * step;
        const std::size_t f = static_cast<std::size_t>(position);
        const float t = static_cast<float>(position - static_cast<double>(f));
        for (int c = 0; c < 2; ++c)
            out.frames[i * 2 + static_cast<std::size_t>(c)] = read(f, c) * (1.0f - t) + read(f + 1, c) * t;
    }
    return true;
}

void ClipSamples::Normalize(StereoSamples& samples, float peak) {
    float top = 0.0f;
    for (float s : samples.frames)
        top = std::max(top, std::abs(s));
    // Near silence is left as it is, since dividing by such a small peak would blow up noise or
    // divide by zero.
    if (top < 1e-6f)
        return;
    const float scale = peak / top;
    for (float& s : samples.frames)
        s *= scale;
}

// The pointer stays valid while the clip lives, even as other clips are added, because the samples
// sit behind their own unique_ptr. The clip must be owned by a shared_ptr: without one the weak
// owner counts as expired and each call decodes again.
const StereoSamples* ClipSamples::Of(const AudioClip& clip) {
    Entry& entry = entries_[&clip];
    if (entry.tried && entry.owner.expired())
        entry = Entry{}; // a clip freed and another made at its address
    if (!entry.tried) {
        // Set before decoding, so a file that fails is tried and warned about once.
        entry.tried = true;
        entry.owner = clip.weak_from_this();
        if (!clip.dataFile().empty()) {
            auto samples = std::make_unique<StereoSamples>();
            std::string error;
            if (DecodeWav(clip.dataFile(), rate_, *samples, error)) {
                // A clip of 10 s naming a loop of 2 s has 480000 frames at 48000 against 96000
                // samples, so clipFrames is set. The one frame of slack absorbs rounding.
                const auto clipFrames = static_cast<std::size_t>(clip.lengthAsDouble() * rate_);
                if (clipFrames > samples->FrameCount() + 1)
                    samples->clipFrames = clipFrames;
                Normalize(*samples, kPeak);
                entry.samples = std::move(samples);
            }
            else
                Log::Warning("[Window] Clip '{}' is not heard: {}", clip.name(), error);
        }
    }
    return entry.samples.get();
}

} // namespace engine
