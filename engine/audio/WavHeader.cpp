#include "engine/audio/WavHeader.h"

#include "engine/platform/Files.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <istream>

namespace engine {

namespace {

uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// A stream as the header reader reads a file: its size, and exact reads at given places.
class StreamBytes {
public:
    explicit StreamBytes(std::istream& in) : in_(in) {}
    uint64_t Size() const {
        in_.clear();
        in_.seekg(0, std::ios::end);
        std::streamoff end = in_.tellg();
        return end > 0 ? static_cast<uint64_t>(end) : 0;
    }
    // Exactly `n` bytes at `offset`; false when the stream ends first.
    bool ReadAt(uint64_t offset, unsigned char* out, size_t n) const {
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        return static_cast<size_t>(in_.gcount()) == n;
    }

private:
    std::istream& in_;
};

// Garbage files would otherwise walk a few million tiny chunks.
constexpr int kMaxChunks = 4096;

// `Bytes` is a StreamBytes or a BinaryFile: a file is read by plain reads at its places.
template <class Bytes>
bool ReadWav(const Bytes& in, WavInfo& out, std::string& error) {
    const uint64_t size = in.Size();
    std::array<unsigned char, 16> buf{};
    if (!in.ReadAt(0, buf.data(), 12)) {
        error = "too short for a WAVE header";
        return false;
    }
    if (std::memcmp(buf.data(), "RIFF", 4) != 0 || std::memcmp(buf.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }

    WavInfo info;
    bool haveFormat = false;
    bool haveData = false;
    uint64_t dataBytes = 0;
    uint64_t offset = 12;
    for (int chunk = 0; chunk < kMaxChunks && offset + 8 <= size && !(haveFormat && haveData); ++chunk) {
        if (!in.ReadAt(offset, buf.data(), 8))
            break;
        const uint64_t chunkSize = Le32(buf.data() + 4);
        const uint64_t body = offset + 8;
        if (std::memcmp(buf.data(), "fmt ", 4) == 0) {
            if (chunkSize < 16 || !in.ReadAt(body, buf.data(), 16)) {
                error = fmt::format("'fmt ' chunk at byte {} is shorter than 16 bytes", offset);
                return false;
            }
            info.format = Le16(buf.data());
            info.channels = Le16(buf.data() + 2);
            info.sampleRate = static_cast<int>(std::min<uint32_t>(Le32(buf.data() + 4), 0x7fffffff));
            info.blockAlign = Le16(buf.data() + 12);
            info.bitsPerSample = Le16(buf.data() + 14);
            haveFormat = true;
        } else if (std::memcmp(buf.data(), "data", 4) == 0) {
            // Streamed recordings leave the size at its maximum and truncated files end early:
            // only the bytes really present count.
            dataBytes = std::min(chunkSize, size - body);
            haveData = true;
        }
        offset = body + chunkSize + (chunkSize & 1);
    }

    if (!haveFormat) {
        error = "no 'fmt ' chunk";
        return false;
    }
    if (!haveData) {
        error = "no 'data' chunk";
        return false;
    }
    if (info.channels <= 0 || info.sampleRate <= 0 || info.blockAlign <= 0) {
        error =
            fmt::format("'fmt ' chunk has {} channels, {} Hz and {} bytes per frame; all must be positive",
                        info.channels, info.sampleRate, info.blockAlign);
        return false;
    }
    info.frames = dataBytes / static_cast<uint64_t>(info.blockAlign);
    out = info;
    return true;
}

} // namespace

bool ReadWavInfo(std::istream& in, WavInfo& out, std::string& error) {
    return ReadWav(StreamBytes(in), out, error);
}

bool ReadWavFile(const std::string& path, WavInfo& out, std::string& error) {
    // Plain reads of an open file: a stream's set-up and a path's making cost more than the header.
    BinaryFile file;
    return file.Open(path, error) && ReadWav(file, out, error);
}

} // namespace engine
