#pragma once
// Builds small RIFF/WAVE files in memory for the audio tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace brisal::test {

inline void PutLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

/// A chunk: four-character id, little-endian size, body, a pad byte when the size is odd.
inline std::string Chunk(const std::string& id, const std::string& body, int64_t declaredSize = -1) {
    std::string out = id;
    PutLe(out, declaredSize < 0 ? body.size() : static_cast<uint64_t>(declaredSize), 4);
    out += body;
    if (body.size() % 2)
        out.push_back('\0');
    return out;
}

/// The 16-byte body of a "fmt " chunk.
inline std::string FormatBody(int format, int channels, int rate, int bits) {
    std::string body;
    int block = channels * bits / 8;
    PutLe(body, static_cast<uint64_t>(format), 2);
    PutLe(body, static_cast<uint64_t>(channels), 2);
    PutLe(body, static_cast<uint64_t>(rate), 4);
    PutLe(body, static_cast<uint64_t>(rate * block), 4);
    PutLe(body, static_cast<uint64_t>(block), 2);
    PutLe(body, static_cast<uint64_t>(bits), 2);
    return body;
}

/// "RIFF" size "WAVE" followed by `chunks`.
inline std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    PutLe(out, 4 + chunks.size(), 4);
    return out + "WAVE" + chunks;
}

/// A PCM file of `frames` silent sample frames.
inline std::string PcmWav(int channels, int rate, int bits, uint64_t frames) {
    std::string data(frames * static_cast<uint64_t>(channels * bits / 8), '\0');
    return Riff(Chunk("fmt ", FormatBody(1, channels, rate, bits)) + Chunk("data", data));
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace brisal::test
