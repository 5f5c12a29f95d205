#include "engine/render/PngHeader.h"

#include "engine/platform/Files.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <istream>

namespace engine {

namespace {

uint32_t Be32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger sides than any texture a GPU takes: a header claiming more is broken or hostile.
constexpr uint32_t kMaxSide = 16384;

bool ValidDepth(int colorType, int depth) {
    switch (colorType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

} // namespace

namespace {

// Signature (8), IHDR length (4) and type (4), then width, height, depth and colour type.
constexpr std::size_t kHeadBytes = 26;

// The facts of the first bytes of a file; `got` of them were there.
bool ReadPngHead(const unsigned char* head, std::size_t got, PngInfo& out, std::string& error) {
    if (got != kHeadBytes) {
        error = "too short for a PNG header";
        return false;
    }
    if (std::memcmp(head, kSignature, sizeof kSignature) != 0) {
        error = "not a PNG file";
        return false;
    }
    if (std::memcmp(head + 12, "IHDR", 4) != 0 || Be32(head + 8) != 13) {
        error = "the PNG does not start with its IHDR chunk";
        return false;
    }
    const uint32_t width = Be32(head + 16);
    const uint32_t height = Be32(head + 20);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        error = fmt::format("the PNG says it is {} x {} pixels; each side must be 1 to {}", width, height,
                            kMaxSide);
        return false;
    }
    PngInfo info;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    info.bitDepth = head[24];
    info.colorType = head[25];
    if (!ValidDepth(info.colorType, info.bitDepth)) {
        error = fmt::format("the PNG has colour type {} at {} bits, which is no valid pairing", info.colorType,
                            info.bitDepth);
        return false;
    }
    out = info;
    return true;
}

} // namespace

bool ReadPngInfo(std::istream& in, PngInfo& out, std::string& error) {
    std::array<unsigned char, kHeadBytes> head{};
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    return ReadPngHead(head.data(), static_cast<std::size_t>(in.gcount()), out, error);
}

bool ReadPngFile(const std::string& path, PngInfo& out, std::string& error) {
    // One open and one read: a stream's set-up cost more than the header itself.
    BinaryFile file;
    if (!file.Open(path, error))
        return false;
    std::array<unsigned char, kHeadBytes> head{};
    const std::size_t got = file.ReadAt(0, head.data(), head.size()) ? head.size() : 0;
    return ReadPngHead(head.data(), got, out, error);
}

} // namespace engine
