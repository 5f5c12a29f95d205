#include "engine/render/PixelBuffer.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// Rounds half away from zero as lround does; in double the sum is exact, so the result matches it
// for every float in 0..255 without the library call (textures are filled a pixel at a time).
uint8_t ToByte(float channel) {
    const float scaled = Mathf::Clamp01(channel) * 255.0f;
    if (!(scaled >= 0.0f))
        return static_cast<uint8_t>(std::lround(scaled));
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(scaled) + 0.5));
}

// Every byte's float, the same division done once.
struct ByteFloats {
    float values[256];
    ByteFloats() {
        for (int i = 0; i < 256; ++i)
            values[i] = static_cast<float>(i) / 255.0f;
    }
};
const ByteFloats byteFloats;

float FromByte(uint8_t byte) {
    return byteFloats.values[byte];
}

Color ReadPixel(const uint8_t* p, int channels) {
    return Color(FromByte(p[0]), FromByte(p[1]), FromByte(p[2]), channels == 4 ? FromByte(p[3]) : 1.0f);
}

void WritePixel(uint8_t* p, int channels, const Color& c) {
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    if (channels == 4)
        p[3] = ToByte(c.a);
}
} // namespace

PixelBuffer::PixelBuffer(int w, int h, int channels)
    : width_(std::max(0, w)), height_(std::max(0, h)), channels_(channels == 3 ? 3 : 4) {}

size_t PixelBuffer::ByteCount() const {
    return static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(channels_);
}

const uint8_t* PixelBuffer::PixelAt(int x, int y) const {
    if (bytes_.empty())
        return colour_;
    return &bytes_[(static_cast<size_t>(y) * width_ + x) * channels_];
}

void PixelBuffer::Store() const {
    if (!bytes_.empty() || empty())
        return;
    bytes_.resize(ByteCount());
    std::copy(colour_, colour_ + channels_, bytes_.begin());
    RepeatFirstPixel();
}

void PixelBuffer::StoreForOverwrite() {
    if (bytes_.empty())
        bytes_.resize(ByteCount());
}

const std::vector<uint8_t>& PixelBuffer::Bytes() const {
    Store();
    return bytes_;
}

Color PixelBuffer::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Color::Clear;
    return ReadPixel(PixelAt(x, y), channels_);
}

void PixelBuffer::Set(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint8_t pixel[4];
    WritePixel(pixel, channels_, c);
    // Writing the one colour an image already is changes nothing, and lays out no rows.
    if (bytes_.empty() && std::equal(pixel, pixel + channels_, colour_))
        return;
    Store();
    std::copy(pixel, pixel + channels_, &bytes_[(static_cast<size_t>(y) * width_ + x) * channels_]);
    uniform_ = false;
}

void PixelBuffer::ReadRow(int x, int y, int count, Color* out) const {
    if (bytes_.empty()) {
        std::fill(out, out + std::max(0, count), ReadPixel(colour_, channels_));
        return;
    }
    const uint8_t* p = bytes_.data() + (static_cast<size_t>(y) * width_ + x) * channels_;
    for (int i = 0; i < count; ++i, p += channels_)
        out[i] = ReadPixel(p, channels_);
}

void PixelBuffer::WriteRow(int x, int y, int count, const Color* colors) {
    if (count <= 0)
        return;
    Store();
    uniform_ = false;
    uint8_t* p = bytes_.data() + (static_cast<size_t>(y) * width_ + x) * channels_;
    for (int i = 0; i < count; ++i, p += channels_)
        WritePixel(p, channels_, colors[i]);
}

void PixelBuffer::WriteAll(const Color* colors) {
    const size_t pixels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (pixels == 0)
        return;
    // Images painted one colour are common at load; when every colour has the same bits, every
    // pixel gets the same bytes, so one is converted and kept.
    if (std::memcmp(colors, colors + 1, (pixels - 1) * sizeof(Color)) == 0) {
        Fill(colors[0]);
        return;
    }
    StoreForOverwrite();
    uniform_ = false;
    uint8_t* p = bytes_.data();
    for (size_t i = 0; i < pixels; ++i, p += channels_)
        WritePixel(p, channels_, colors[i]);
}

namespace {
// One pixel's bytes across channel counts: RGB to RGBA adds an opaque alpha, RGBA to RGB drops it.
void ConvertPixel(const uint8_t* from, uint8_t* to, int toChannels) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    if (toChannels == 4)
        to[3] = 255;
}
} // namespace

void PixelBuffer::CopyPixelsFrom(const PixelBuffer& source) {
    uniform_ = source.uniform_;
    if (source.bytes_.empty()) {
        // One colour goes across as one pixel.
        if (source.channels_ == channels_)
            std::copy(source.colour_, source.colour_ + channels_, colour_);
        else
            ConvertPixel(source.colour_, colour_, channels_);
        bytes_.clear();
        return;
    }
    if (source.channels_ == channels_) {
        bytes_ = source.bytes_;
        return;
    }
    StoreForOverwrite();
    const size_t pixels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    const uint8_t* from = source.bytes_.data();
    uint8_t* to = bytes_.data();
    for (size_t i = 0; i < pixels; ++i, from += source.channels_, to += channels_)
        ConvertPixel(from, to, channels_);
}

Color PixelBuffer::Sample(float u, float v) const {
    if (empty())
        return Color::Clear;
    // Blending four equal pixels gives that pixel.
    if (bytes_.empty())
        return ReadPixel(colour_, channels_);
    // Pixel centres sit at (i + 0.5) / size, so an equal-size copy reads every pixel exactly.
    const float fx =
        Mathf::Clamp(u * static_cast<float>(width_) - 0.5f, 0.0f, static_cast<float>(width_ - 1));
    const float fy =
        Mathf::Clamp(v * static_cast<float>(height_) - 0.5f, 0.0f, static_cast<float>(height_ - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    // The clamps above keep all four inside, so they are read without the bounds check.
    const size_t stride = static_cast<size_t>(width_) * channels_;
    const uint8_t* row0 = bytes_.data() + static_cast<size_t>(y0) * stride;
    const uint8_t* row1 = bytes_.data() + static_cast<size_t>(y1) * stride;
    const size_t a = static_cast<size_t>(x0) * channels_, b = static_cast<size_t>(x1) * channels_;
    Color bottom = Color::LerpUnclamped(ReadPixel(row0 + a, channels_), ReadPixel(row0 + b, channels_), tx);
    Color top = Color::LerpUnclamped(ReadPixel(row1 + a, channels_), ReadPixel(row1 + b, channels_), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

void PixelBuffer::Fill(const Color& color) {
    uniform_ = true;
    WritePixel(colour_, channels_, color);
    // The rows are dropped (their memory kept for a later write): the one colour says it all.
    bytes_.clear();
}

void PixelBuffer::RepeatFirstPixel() const {
    // Doubling copies: a few large copies instead of one small one per pixel.
    uint8_t* data = bytes_.data();
    const size_t total = bytes_.size();
    for (size_t filled = static_cast<size_t>(channels_); filled < total;) {
        const size_t count = std::min(filled, total - filled);
        std::memcpy(data + filled, data, count);
        filled += count;
    }
}

void PixelBuffer::CopyBlock(const PixelBuffer& source, int x, int y, int width, int height, int destX,
                            int destY) {
    // Clip the block to the source and then to this image, keeping both corners in step.
    int left = std::max({0, -x, -destX});
    int bottom = std::max({0, -y, -destY});
    const int right = std::min({width, source.width_ - x, width_ - destX});
    const int top = std::min({height, source.height_ - y, height_ - destY});
    if (left >= right || bottom >= top)
        return;
    const size_t count = static_cast<size_t>(right - left);
    if (source.bytes_.empty()) {
        // A block of one colour: nothing to do when it is this image's one colour too.
        uint8_t pixel[4];
        if (source.channels_ == channels_)
            std::copy(source.colour_, source.colour_ + channels_, pixel);
        else
            ConvertPixel(source.colour_, pixel, channels_);
        if (bytes_.empty() && std::equal(pixel, pixel + channels_, colour_))
            return;
        if (destX + left == 0 && destY + bottom == 0 && right - left == width_ && top - bottom == height_) {
            // The block covers the whole image: it becomes that one colour.
            std::copy(pixel, pixel + channels_, colour_);
            bytes_.clear();
            uniform_ = true;
            return;
        }
        Store();
        uniform_ = false;
        // One row of the block pixel by pixel, the others copied from it.
        const size_t span = count * static_cast<size_t>(channels_);
        uint8_t* first =
            bytes_.data() + (static_cast<size_t>(destY + bottom) * width_ + static_cast<size_t>(destX + left)) * channels_;
        for (size_t i = 0; i < count; ++i)
            std::copy(pixel, pixel + channels_, first + i * channels_);
        for (int row = bottom + 1; row < top; ++row)
            std::memcpy(bytes_.data() +
                            (static_cast<size_t>(destY + row) * width_ + static_cast<size_t>(destX + left)) * channels_,
                        first, span);
        return;
    }
    Store();
    uniform_ = false;
    for (int row = bottom; row < top; ++row) {
        const uint8_t* from =
            source.bytes_.data() +
            (static_cast<size_t>(y + row) * source.width_ + static_cast<size_t>(x + left)) * source.channels_;
        uint8_t* to =
            bytes_.data() + (static_cast<size_t>(destY + row) * width_ + static_cast<size_t>(destX + left)) * channels_;
        if (source.channels_ == channels_) {
            std::copy(from, from + count * channels_, to);
            continue;
        }
        for (size_t i = 0; i < count; ++i, from += source.channels_, to += channels_)
            ConvertPixel(from, to, channels_);
    }
}

namespace {
// One level down for `Channels` bytes per pixel. `dx` and `dy` step to the right and upper
// neighbours, or are 0 on a one-wide or one-high image so the pixel counts twice. (sum + 2) / 4
// gives, for every four bytes, the byte the float average b / 255 rounded half away from zero
// gives (checked over all 2^32 cases), without converting a channel.
template <int Channels>
void DownsampleInto(const uint8_t* from, size_t dx, size_t dy, uint8_t* to, int outWidth,
                    int outHeight, size_t step) {
    for (int y = 0; y < outHeight; ++y, from += 2 * dy) {
        const uint8_t* p = from;
        for (int x = 0; x < outWidth; ++x, p += step, to += Channels)
            for (int c = 0; c < Channels; ++c)
                to[c] = static_cast<uint8_t>((p[c] + p[c + dx] + p[c + dy] + p[c + dy + dx] + 2) >> 2);
    }
}
} // namespace

PixelBuffer PixelBuffer::Downsampled() const {
    PixelBuffer out(std::max(1, width_ / 2), std::max(1, height_ / 2), channels_);
    if (empty())
        return out;
    if (uniform_) {
        const uint8_t* first = PixelAt(0, 0);
        std::copy(first, first + channels_, out.colour_);
        return out;
    }
    out.uniform_ = false;
    out.StoreForOverwrite();
    // Output pixel x covers source columns 2x and 2x + 1, both inside once the image is two wide.
    const size_t stride = static_cast<size_t>(width_) * channels_;
    const size_t dx = width_ > 1 ? static_cast<size_t>(channels_) : 0;
    const size_t dy = height_ > 1 ? stride : 0;
    const size_t step = 2 * dx;
    if (channels_ == 4)
        DownsampleInto<4>(bytes_.data(), dx, dy, out.bytes_.data(), out.width_, out.height_, step);
    else
        DownsampleInto<3>(bytes_.data(), dx, dy, out.bytes_.data(), out.width_, out.height_, step);
    return out;
}

int MipLevelsFor(int width, int height) {
    int size = std::max(1, std::max(width, height));
    int levels = 1;
    while (size > 1) {
        size /= 2;
        ++levels;
    }
    return levels;
}

} // namespace engine
