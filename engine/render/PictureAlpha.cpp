#include "engine/render/PictureAlpha.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace engine {

namespace {

// --- Inflate (RFC 1951): stored, fixed and dynamic Huffman blocks --------------------------------

constexpr int kMaxBits = 15;

struct Huffman {
    std::array<short, kMaxBits + 1> count{};
    std::array<short, 288> symbol{};
};

class Inflater {
public:
    Inflater(const std::uint8_t* data, size_t size, std::vector<std::uint8_t>& out)
        : data_(data), size_(size), out_(out) {}

    bool Run(std::string& error) {
        int last = 0;
        do {
            last = Bits(1);
            const int type = Bits(2);
            bool ok = false;
            if (type == 0)
                ok = Stored();
            else if (type == 1)
                ok = Fixed();
            else if (type == 2)
                ok = Dynamic();
            if (!ok || broken_) {
                error = broken_ ? "the compressed pixels end early" : "the compressed pixels are damaged";
                return false;
            }
        } while (!last);
        return true;
    }

private:
    int Bits(int need) {
        long value = bitBuffer_;
        while (bitCount_ < need) {
            if (pos_ >= size_) {
                broken_ = true;
                return 0;
            }
            value |= static_cast<long>(data_[pos_++]) << bitCount_;
            bitCount_ += 8;
        }
        bitBuffer_ = static_cast<int>(value >> need);
        bitCount_ -= need;
        return static_cast<int>(value & ((1L << need) - 1));
    }

    bool Stored() {
        bitBuffer_ = 0;
        bitCount_ = 0;
        if (pos_ + 4 > size_)
            return false;
        const unsigned len = data_[pos_] | (data_[pos_ + 1] << 8);
        const unsigned nlen = data_[pos_ + 2] | (data_[pos_ + 3] << 8);
        pos_ += 4;
        if (len != (~nlen & 0xffffu) || pos_ + len > size_)
            return false;
        out_.insert(out_.end(), data_ + pos_, data_ + pos_ + len);
        pos_ += len;
        return true;
    }

    // Canonical codes from code lengths; false for an over-subscribed set.
    static bool Build(Huffman& h, const short* length, int n) {
        h.count.fill(0);
        for (int s = 0; s < n; ++s)
            ++h.count[static_cast<size_t>(length[s])];
        if (h.count[0] == n)
            return true;
        int left = 1;
        for (int len = 1; len <= kMaxBits; ++len) {
            left = left * 2 - h.count[static_cast<size_t>(len)];
            if (left < 0)
                return false;
        }
        std::array<short, kMaxBits + 1> offs{};
        for (int len = 1; len < kMaxBits; ++len)
            offs[static_cast<size_t>(len + 1)] = static_cast<short>(offs[static_cast<size_t>(len)] + h.count[static_cast<size_t>(len)]);
        for (int s = 0; s < n; ++s)
            if (length[s] != 0)
                h.symbol[static_cast<size_t>(offs[static_cast<size_t>(length[s])]++)] = static_cast<short>(s);
        return true;
    }

    int Decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            code |= Bits(1);
            if (broken_)
                return -1;
            const int count = h.count[static_cast<size_t>(len)];
            if (code - count < first)
                return h.symbol[static_cast<size_t>(index + (code - first))];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

    bool Codes(const Huffman& lengths, const Huffman& distances) {
        static constexpr short kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr short kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr short kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr short kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            int symbol = Decode(lengths);
            if (symbol < 0)
                return false;
            if (symbol < 256) {
                out_.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == 256)
                return true;
            symbol -= 257;
            if (symbol >= 29)
                return false;
            const int len = kLenBase[symbol] + Bits(kLenExtra[symbol]);
            const int d = Decode(distances);
            if (d < 0 || d >= 30)
                return false;
            const size_t dist = static_cast<size_t>(kDistBase[d] + Bits(kDistExtra[d]));
            if (broken_ || dist > out_.size())
                return false;
            for (int i = 0; i < len; ++i)
                out_.push_back(out_[out_.size() - dist]);
        }
    }

    bool Fixed() {
        static const auto tables = [] {
            std::pair<Huffman, Huffman> t;
            std::array<short, 288> length{};
            for (int s = 0; s < 288; ++s)
                length[static_cast<size_t>(s)] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
            Build(t.first, length.data(), 288);
            length.fill(5);
            Build(t.second, length.data(), 30);
            return t;
        }();
        return Codes(tables.first, tables.second);
    }

    bool Dynamic() {
        static constexpr short kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        const int nlen = Bits(5) + 257;
        const int ndist = Bits(5) + 1;
        const int ncode = Bits(4) + 4;
        if (broken_ || nlen > 286 || ndist > 30)
            return false;
        std::array<short, 320> length{};
        for (int i = 0; i < ncode; ++i)
            length[static_cast<size_t>(kOrder[i])] = static_cast<short>(Bits(3));
        Huffman lencode, distcode;
        if (!Build(lencode, length.data(), 19))
            return false;
        int index = 0;
        while (index < nlen + ndist) {
            int symbol = Decode(lencode);
            if (symbol < 0)
                return false;
            if (symbol < 16) {
                length[static_cast<size_t>(index++)] = static_cast<short>(symbol);
                continue;
            }
            short repeat = 0;
            if (symbol == 16) {
                if (index == 0)
                    return false;
                repeat = length[static_cast<size_t>(index - 1)];
                symbol = 3 + Bits(2);
            } else if (symbol == 17) {
                symbol = 3 + Bits(3);
            } else {
                symbol = 11 + Bits(7);
            }
            if (index + symbol > nlen + ndist)
                return false;
            while (symbol--)
                length[static_cast<size_t>(index++)] = repeat;
        }
        if (length[256] == 0)
            return false;
        if (!Build(lencode, length.data(), nlen) || !Build(distcode, length.data() + nlen, ndist))
            return false;
        return Codes(lencode, distcode);
    }

    const std::uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    int bitBuffer_ = 0;
    int bitCount_ = 0;
    bool broken_ = false;
    std::vector<std::uint8_t>& out_;
};

// --- PNG chunks and row filters -------------------------------------------------------------------

std::uint32_t Be32(const std::string& s, size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

} // namespace

float PictureAlpha::At(float u, float v) const {
    if (width <= 0 || height <= 0 || alpha.empty())
        return 1.0f;
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(width)), 0, width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(height)), 0, height - 1);
    return static_cast<float>(alpha[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]) /
           255.0f;
}

bool DecodePictureAlpha(const std::string& bytes, PictureAlpha& out, std::string& error) {
    static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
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
        if (length > bytes.size() - at - 12) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        const std::string_view type(bytes.data() + at + 4, 4);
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
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * height);
    // Two bytes of zlib header come first; the checksum at the end is not needed.
    Inflater inflater(reinterpret_cast<const std::uint8_t*>(compressed.data()) + 2, compressed.size() - 2, raw);
    if (!inflater.Run(error))
        return false;
    if (raw.size() < (stride + 1) * height) {
        error = "the pixel data is shorter than the picture";
        return false;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.alpha.assign(static_cast<size_t>(width) * height, 255);
    std::vector<std::uint8_t> prior(stride, 0), row(stride);
    const bool hasAlpha = colorType == 4 || colorType == 6 || (colorType == 3 && !paletteAlpha.empty());
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* line = raw.data() + static_cast<size_t>(y) * (stride + 1);
        const int filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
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
            row[i] = static_cast<std::uint8_t>(value);
        }
        if (hasAlpha) {
            // The file's rows run from the top; a texture's from the bottom.
            std::uint8_t* to = out.alpha.data() + static_cast<size_t>(height - 1 - y) * width;
            if (colorType == 3) {
                for (std::uint32_t x = 0; x < width; ++x)
                    to[x] = row[x] < paletteAlpha.size() ? std::uint8_t(paletteAlpha[row[x]]) : 255;
            } else {
                const size_t alphaAt = bpp - static_cast<size_t>(depth / 8);
                for (std::uint32_t x = 0; x < width; ++x)
                    to[x] = row[x * bpp + alphaAt];
            }
        }
        std::swap(prior, row);
    }
    return true;
}

bool ReadPictureAlpha(const std::string& path, PictureAlpha& out, std::string& error) {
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
