#pragma once
// Builds minimal MP4 (ISO base media) files in memory: ftyp, moov/mvhd and friends.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace brisal::test {

inline void PutBe(std::string& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

/// A box with a 32-bit size.
inline std::string Box(const std::string& type, const std::string& body) {
    std::string out;
    PutBe(out, 8 + body.size(), 4);
    return out + type + body;
}

/// A box with the 64-bit size form (size field 1).
inline std::string LargeBox(const std::string& type, const std::string& body) {
    std::string out;
    PutBe(out, 1, 4);
    out += type;
    PutBe(out, 16 + body.size(), 8);
    return out + body;
}

/// A movie header box of `version` 0 or 1.
inline std::string Mvhd(uint32_t timescale, uint64_t duration, int version = 0) {
    std::string body;
    PutBe(body, static_cast<uint64_t>(version) << 24, 4); // version and flags
    int wide = version == 1 ? 8 : 4;
    PutBe(body, 0, wide); // creation time
    PutBe(body, 0, wide); // modification time
    PutBe(body, timescale, 4);
    PutBe(body, duration, wide);
    body += std::string(80, '\0'); // rate, volume, matrix, next track id
    return Box("mvhd", body);
}

inline std::string Ftyp() {
    return Box("ftyp", std::string("isom\0\0\2\0isomiso2mp41", 20));
}

/// ftyp, a little media data and moov/mvhd stating `seconds` at 1000 units per second.
inline std::string Movie(double seconds) {
    return Ftyp() + Box("mdat", std::string(64, '\x55')) +
           Box("moov",
               Mvhd(1000, static_cast<uint64_t>(seconds * 1000)) + Box("trak", std::string(16, '\0')));
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace brisal::test
