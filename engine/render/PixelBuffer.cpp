#include "engine/render/PixelBuffer.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}
float FromByte(uint8_t byte) {
    return static_cast<float>(byte) / 255.0f;
}
} // namespace

PixelBuffer::PixelBuffer(int w, int h, int channels)
    : width_(std::max(0, w)), height_(std::max(0, h)), channels_(channels == 3 ? 3 : 4),
      bytes_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(channels_), 0) {
}

Color PixelBuffer::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Color::Clear;
    const uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * channels_];
    return Color(FromByte(p[0]), FromByte(p[1]), FromByte(p[2]), channels_ == 4 ? FromByte(p[3]) : 1.0f);
}

void PixelBuffer::Set(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * channels_];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    if (channels_ == 4)
        p[3] = ToByte(c.a);
}

Color PixelBuffer::Sample(float u, float v) const {
    if (empty())
        return Color::Clear;
    // Pixel centres sit at (i + 0.5) / size, so an equal-size copy reads every pixel exactly.
    const float fx =
        Mathf::Clamp(u * static_cast<float>(width_) - 0.5f, 0.0f, static_cast<float>(width_ - 1));
    const float fy =
        Mathf::Clamp(v * static_cast<float>(height_) - 0.5f, 0.0f, static_cast<float>(height_ - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    Color bottom = Color::LerpUnclamped(Get(x0, y0), Get(x1, y0), tx);
    Color top = Color::LerpUnclamped(Get(x0, y1), Get(x1, y1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

void PixelBuffer::Fill(const Color& color) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            Set(x, y, color);
}

PixelBuffer PixelBuffer::Downsampled() const {
    PixelBuffer out(std::max(1, width_ / 2), std::max(1, height_ / 2), channels_);
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            const int sx = std::min(x * 2, width_ - 1), sy = std::min(y * 2, height_ - 1);
            const int sx1 = std::min(sx + 1, width_ - 1), sy1 = std::min(sy + 1, height_ - 1);
            out.Set(x, y, (Get(sx, sy) + Get(sx1, sy) + Get(sx, sy1) + Get(sx1, sy1)) * 0.25f);
        }
    }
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
