#include "engine/render/PngHeader.h"

#include "engine/platform/Files.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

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

bool ReadPngInfo(std::istream& in, PngInfo& out, std::string& error) {
    // Signature (8), IHDR length (4) and type (4), then width, height, depth and colour type.
    std::array<unsigned char, 26> head{};
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (static_cast<size_t>(in.gcount()) != head.size()) {
        error = "too short for a PNG header";
        return false;
    }
    if (std::memcmp(head.data(), kSignature, sizeof kSignature) != 0) {
        error = "not a PNG file";
        return false;
    }
    if (std::memcmp(head.data() + 12, "IHDR", 4) != 0 || Be32(head.data() + 8) != 13) {
        error = "the PNG does not start with its IHDR chunk";
        return false;
    }
    const uint32_t width = Be32(head.data() + 16);
    const uint32_t height = Be32(head.data() + 20);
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

bool ReadPngFile(const std::string& path, PngInfo& out, std::string& error) {
    std::ifstream in;
    return Files::OpenBinary(path, in, error) && ReadPngInfo(in, out, error);
}

} // namespace engine
