#pragma once
// One image level in CPU memory: 8-bit channels (RGB or RGBA), rows from the bottom up, as the
// textures keep them. Colours go in as floats and are stored rounded to bytes.
//
// An image of one colour (a new one, or one just filled) keeps that one pixel and no rows: a
// screen-sized target costs nothing until a write makes its pixels differ or something asks for
// its bytes. Reads of such an image give what the stored rows would give.

#include "engine/math/Types.h"

#include <cstdint>
#include <vector>

namespace engine {

class PixelBuffer {
public:
    PixelBuffer() = default;
    /// A `width` x `height` image of `channels` (3 or 4) bytes per pixel, all black and clear
    /// (nothing is allocated yet).
    PixelBuffer(int width, int height, int channels);

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    /// The pixel at (x, y); (0, 0) is the bottom-left. Alpha reads 1 without an alpha channel.
    Color Get(int x, int y) const;
    /// Stores a pixel, each channel clamped to 0..1 and rounded to a byte.
    void Set(int x, int y, const Color& color);
    /// Bilinear sample at (u, v) in 0..1, clamped at the edges.
    Color Sample(float u, float v) const;
    /// Sets every pixel.
    void Fill(const Color& color);
    /// `count` pixels of row `y` from column `x` on, into `out` (the span must lie inside).
    void ReadRow(int x, int y, int count, Color* out) const;
    /// Stores `count` pixels into row `y` from column `x` on (the span must lie inside).
    void WriteRow(int x, int y, int count, const Color* colors);
    /// Stores every pixel from width x height colours, rows from the bottom.
    void WriteAll(const Color* colors);
    /// Takes `source`'s pixels (same size), converting between RGB and RGBA as Get and Set would.
    void CopyPixelsFrom(const PixelBuffer& source);
    /// Copies the `width` x `height` block at (`x`, `y`) of `source` to (`destX`, `destY`) here, as
    /// Get and Set pixel by pixel would: pixels outside either image are left out.
    void CopyBlock(const PixelBuffer& source, int x, int y, int width, int height, int destX, int destY);
    /// Half the size on each axis (at least 1), each pixel the average of the 2x2 it covers,
    /// rounded half up (the bytes a float average rounded to bytes would give).
    PixelBuffer Downsampled() const;

    /// Every pixel's bytes, rows from the bottom. A one-colour image lays out its rows here, on
    /// the first call (the window's upload), so call it from the thread that owns the image.
    const std::vector<uint8_t>& Bytes() const;
    /// True while every pixel is known to hold the same bytes (a new image, or one just filled).
    bool isUniform() const { return uniform_; }
    /// True once the rows are laid out in memory (a write that made the pixels differ, or Bytes()).
    bool isStored() const { return !bytes_.empty(); }

private:
    size_t ByteCount() const;
    /// The bytes of pixel (x, y), which must lie inside: the one pixel while no rows are stored.
    const uint8_t* PixelAt(int x, int y) const;
    /// Lays the rows out, each pixel the one colour held so far, before a write that may differ.
    void Store() const;
    /// Lays the rows out for a write that replaces every byte: their old content is not made.
    void StoreForOverwrite();
    /// Repeats the first pixel's bytes over the whole image.
    void RepeatFirstPixel() const;

    int width_ = 0;
    int height_ = 0;
    int channels_ = 4;
    // Empty while the image is one colour kept as `colour_`; laid out on demand by const readers
    // too (Bytes()), as a cache of what the one colour already says.
    mutable std::vector<uint8_t> bytes_;
    // The one pixel of an image with no stored rows.
    uint8_t colour_[4] = {0, 0, 0, 0};
    // Every pixel holds the same bytes (known after Fill, or a new image); lets the mip levels of a
    // one-colour image be filled instead of averaged. Every other write clears it.
    bool uniform_ = true;
};

/// Number of levels of a full mip chain for a size (1 for a 1x1 image).
int MipLevelsFor(int width, int height);

} // namespace engine
