/*
 * Turns the bytes of a PNG into one alpha byte per pixel. ReadPictureAlpha loads the file and
 * passes its bytes to DecodePictureAlpha, which checks the header, gathers pixel data and palette
 * alpha from the chunks, inflates the rows in one call and undoes their filters from the top down.
 * PictureAlpha::At then looks up single pixels in the flipped result.
 */
#include "engine/render/PictureAlpha.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <zlib.h>

namespace engine {

namespace {

// --- PNG chunks and row filters -------------------------------------------------------------------

std::uint32_t Be32(const std::string& s, size_t at) {
    // PNG stores numbers high byte first. Each char becomes unsigned before it is widened, or a
    // byte of 0x80 and up could spill sign bits over the others. The caller makes sure four bytes
    // are there.
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// Picks the neighbour nearest to a + b - c, ties going to a, then b. For 10, 20 and 12 the
// estimate is 18, the distances are 8, 2 and 6, and b wins. The estimate can leave 0..255, hence
// int.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

} // namespace

float PictureAlpha::At(float u, float v) const {
    if (width <= 0 || height <= 0 || alpha.empty())
        return 1.0f;
    // At u = 1 a width of 4 gives column 4, which the clamp brings back to 3.
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(width)), 0, width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(height)), 0, height - 1);
    return static_cast<float>(alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]) /
           255.0f;
}

bool DecodePictureAlpha(const std::string& bytes, PictureAlpha& out, std::string& error) {
    static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
    // The signature takes 8 bytes and the whole IHDR chunk 25, so 33 bytes cover every fixed
    // offset read below.
    if (bytes.size() < 33 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        error = "not a PNG file";
        return false;
    }
    const std::uint32_t width = Be32(bytes, 16), height = Be32(bytes, 20);
    const int depth = std::uint8_t(bytes[24]), colorType = std::uint8_t(bytes[25]);
    const int interlace = std::uint8_t(bytes[28]);
    // Samples a pixel per colour type: grey, -, RGB, palette index, grey and alpha, -, RGBA.
    static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        error = "each side must be 1 to 16384 pixels";
        return false;
    }
    // The colour type is held to 6 before it indexes kChannels; the order of these tests matters.
    if ((depth != 8 && (depth != 16 || colorType == 3)) || colorType > 6 || kChannels[colorType] == 0 ||
        interlace != 0) {
        error = fmt::format("only 8-bit palette and 8- or 16-bit grey or RGB pictures, not interlaced, are read "
                            "(depth {}, colour type {}, interlace {})",
                            depth, colorType, interlace);
        return false;
    }
    std::string compressed;
    // A palette picture's alpha per palette entry; entries past its end are opaque.
    std::string paletteAlpha;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = Be32(bytes, at);
        // A chunk has 12 bytes around its data: length, type and checksum. The loop condition
        // keeps this subtraction from wrapping, and no sum with an untested length is formed.
        if (length > bytes.size() - at - 12) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        const std::string_view type(bytes.data() + at + 4, 4);
        // One zlib stream may be split over several IDAT chunks, so the pieces are joined in file
        // order before inflating.
        if (type == "IDAT")
            compressed.append(bytes, at + 8, length);
        if (type == "tRNS" && colorType == 3)
            paletteAlpha.assign(bytes, at + 8, length);
        if (type == "IEND")
            break;
        at += 12 + length;
    }
    if (compressed.size() < 2) {
        error = "the picture holds no pixel data";
        return false;
    }
    const int channels = kChannels[colorType];
    const size_t bpp = static_cast<size_t>(channels * depth / 8);
    const size_t stride = bpp * width;
    // Each row is its filter byte and its samples; a stream that inflates to more holds nothing
    // the picture needs, so only one that comes up short is refused.
    std::vector<std::uint8_t> raw((stride + 1) * height);
    uLongf inflated = static_cast<uLongf>(raw.size());
    const int status = uncompress(raw.data(), &inflated, reinterpret_cast<const Bytef*>(compressed.data()),
                                  static_cast<uLong>(compressed.size()));
    // Z_BUF_ERROR also comes back when the buffer fills before the stream ends; the length test
    // below decides whether enough arrived.
    if (status != Z_OK && status != Z_BUF_ERROR) {
        error = fmt::format("the pixel data does not inflate ({})", zError(status));
        return false;
    }
    if (inflated < raw.size()) {
        error = "the pixel data is shorter than the picture";
        return false;
    }
    // From here on out is overwritten, so after an unknown filter its contents must not be used.
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.alpha.assign(static_cast<size_t>(width) * height, 255);
    // Filters refer to decoded bytes of the row above, so rows are decoded in order, even those
    // without alpha. The first row has zeros above it.
    std::vector<std::uint8_t> prior(stride, 0), row(stride);
    const bool hasAlpha = colorType == 4 || colorType == 6 || (colorType == 3 && !paletteAlpha.empty());
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* line = raw.data() + static_cast<size_t>(y) * (stride + 1);
        const int filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
            // The same byte one pixel to the left, above, and above left; left of the first pixel
            // counts as zero.
            const int a = i >= bpp ? row[i - bpp] : 0, b = prior[i], c = i >= bpp ? prior[i - bpp] : 0;
            int value = line[1 + i];
            switch (filter) {
            case 0: break;
            case 1: value += a; break;
            case 2: value += b; break;
            case 3: value += (a + b) / 2; break;
            case 4: value += Paeth(a, b, c); break;
            default:
                error = fmt::format("row {} has the unknown filter {}", y, filter);
                return false;
            }
            // Filter sums wrap at 256, so 200 + 100 is stored as 44.
            row[i] = static_cast<std::uint8_t>(value);
        }
        if (hasAlpha) {
            // The file's rows run from the top; a texture's from the bottom.
            std::uint8_t* to = out.alpha.data() + static_cast<size_t>(height - 1 - y) * width;
            if (colorType == 3) {
                for (std::uint32_t x = 0; x < width; ++x)
                    to[x] = row[x] < paletteAlpha.size() ? std::uint8_t(paletteAlpha[row[x]]) : 255;
            } else {
                // Alpha is the last sample, and 16-bit samples have their high byte first: 16-bit
                // RGBA reads byte 8 - 2 = 6 of each pixel, 8-bit RGBA byte 3.
                const size_t alphaAt = bpp - static_cast<size_t>(depth / 8);
                for (std::uint32_t x = 0; x < width; ++x)
                    to[x] = row[x * bpp + alphaAt];
            }
        }
        // The old prior row is reused as scratch; its stale bytes are overwritten before filters
        // read them as left neighbours.
        std::swap(prior, row);
    }
    return true;
}

bool ReadPictureAlpha(const std::string& path, PictureAlpha& out, std::string& error) {
    // Binary mode keeps line-end bytes untouched, which the signature and the compressed data
    // depend on.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = fmt::format("cannot open '{}'", path);
        return false;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return DecodePictureAlpha(bytes.str(), out, error);
}

} // namespace engine
