/*
 * Gives a single-element texture its pixel calls, by whole level, block or single pixel. Each call
 * first gets its level from the base's checked lookup, which logs the failure and returns null, so
 * reads then yield clear or empty results and writes do nothing. Writes touch only the level
 * named; the lower mips follow when Apply or ReadPixels is asked to rebuild them. A texture made
 * from a picture file has no levels to read, and only its alpha can be sampled, through a separate
 * copy loaded on demand.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {
// Every format but RGB24 is stored with four channels, Alpha8 included.
int ChannelsOf(TextureFormat format) {
    return format == TextureFormat::RGB24 ? 3 : 4;
}

int Wrap(int i, int size, TextureWrapMode mode) {
    // The remainder of a negative number is negative in C++, so size is added before the second
    // one: for size 4, -1 gives -1, then 3, and 5 gives 1. Every mode other than Repeat clamps to
    // the edge.
    if (mode == TextureWrapMode::Repeat)
        return ((i % size) + size) % size;
    return std::clamp(i, 0, size - 1);
}

// The base constructor would raise the size to 1 as well, but silently; this puts the error in the
// log.
int CheckSize(int value, const char* what) {
    if (value >= 1)
        return value;
    Log::Error("Texture2D: {} {} is below 1; using 1", what, value);
    return 1;
}
} // namespace

Texture2D::Texture2D(int w, int h, TextureFormat format, bool mipChain, bool linearColor)
    : Texture(CheckSize(w, "width"), CheckSize(h, "height"), 1, ChannelsOf(format), mipChain, linearColor),
      format_(format) {}

std::shared_ptr<Texture2D> Texture2D::FromPictureFile(int w, int h, bool alpha, std::string file) {
    auto texture = std::make_shared<Texture2D>(w, h, alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24);
    // Drops the levels the constructor has just allocated; width, height and channel count stay.
    texture->UsePictureFile(std::move(file));
    return texture;
}

float Texture2D::PictureAlphaAt(float u, float v) const {
    if (pictureFile().empty())
        return 1.0f;
    if (!pictureAlphaRead_) {
        // Set before the read is tried, so a file that fails is logged once and not opened again
        // at each sample; from then on the answer is 1.
        pictureAlphaRead_ = true;
        auto read = std::make_unique<PictureAlpha>();
        std::string error;
        if (ReadPictureAlpha(pictureFile(), *read, error))
            pictureAlpha_ = std::move(read);
        else
            Log::Error("Texture2D: the alpha of picture '{}' cannot be read ({}); it counts as opaque",
                       pictureFile(), error);
    }
    return pictureAlpha_ ? pictureAlpha_->At(u, v) : 1.0f;
}

Color Texture2D::GetPixel(int x, int y, int mipLevel) const {
    const PixelBuffer* level = CheckedLevel(0, mipLevel, "GetPixel");
    if (!level)
        return Color::Clear;
    // Wrapped by the size of the level asked for, not of the top one: on a 4-pixel-wide mip with
    // Repeat, x = 5 reads column 1.
    return level->Get(Wrap(x, level->width(), wrapMode), Wrap(y, level->height(), wrapMode));
}

Color Texture2D::GetPixelBilinear(float u, float v, int mipLevel) const {
    const PixelBuffer* level = CheckedLevel(0, mipLevel, "GetPixelBilinear");
    return level ? level->Sample(u, v) : Color::Clear;
}

// Unlike GetPixel, the coordinates are handed on without wrapping.
void Texture2D::SetPixel(int x, int y, const Color& color, int mipLevel) {
    if (PixelBuffer* level = CheckedMutableLevel(0, mipLevel, "SetPixel"))
        level->Set(x, y, color);
}

std::vector<Color> Texture2D::GetPixels(int mipLevel) const {
    return ReadAll(0, mipLevel, "GetPixels");
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight, int mipLevel) const {
    std::vector<Color> out;
    const PixelBuffer* level = CheckedLevel(0, mipLevel, "GetPixels");
    if (!level)
        return out;
    // The block must lie wholly inside the level, and nothing is cut to fit: on a level 4 wide, x
    // = 2 with width 3 ends at 5 and is refused. A block of zero width or height passes and gives
    // an empty result.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > level->width() ||
        y + blockHeight > level->height()) {
        Log::Error("Texture2D.GetPixels: block ({}, {}, {}, {}) lies outside texture {} ({} x {})", x, y,
                   blockWidth, blockHeight, Label(), level->width(), level->height());
        return out;
    }
    out.resize(static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight));
    // The result is packed by the block's width, not the level's: in a block 3 wide, row 2 starts
    // at index 6.
    for (int row = 0; row < blockHeight; ++row)
        level->ReadRow(x, y + row, blockWidth, out.data() + static_cast<size_t>(row) * blockWidth);
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors, int mipLevel) {
    WriteAll(colors, 0, mipLevel, "SetPixels");
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors,
                          int mipLevel) {
    PixelBuffer* level = CheckedMutableLevel(0, mipLevel, "SetPixels");
    if (!level)
        return;
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > level->width() ||
        y + blockHeight > level->height()) {
        Log::Error("Texture2D.SetPixels: block ({}, {}, {}, {}) lies outside texture {} ({} x {})", x, y,
                   blockWidth, blockHeight, Label(), level->width(), level->height());
        return;
    }
    // Must hold before the rows are copied, as WriteRow gets only a pointer into colors and a
    // short vector would be read past its end.
    if (colors.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight)) {
        Log::Error("Texture2D.SetPixels: texture {} needs {} colours for the block, got {}", Label(),
                   blockWidth * blockHeight, colors.size());
        return;
    }
    for (int row = 0; row < blockHeight; ++row)
        level->WriteRow(x, y + row, blockWidth, colors.data() + static_cast<size_t>(row) * blockWidth);
}

void Texture2D::ReadPixels(int x, int y, int blockWidth, int blockHeight, int destX, int destY,
                           bool recalculateMipMaps) {
    RenderTexture* source = RenderTexture::active().get();
    if (!source) {
        Log::Error("Texture2D.ReadPixels: no active render texture to read into texture {}", Label());
        return;
    }
    // Null here ends the call without a message of its own, whereas an unreadable destination has
    // been logged by the checked lookup.
    const PixelBuffer* from = source->Pixels();
    PixelBuffer* to = CheckedMutableLevel(0, 0, "ReadPixels");
    if (!from || !to)
        return;
    // Logged but not refused, unlike in GetPixels and SetPixels: the copy below still runs with
    // the full block.
    if (x < 0 || y < 0 || x + blockWidth > from->width() || y + blockHeight > from->height())
        Log::Error("Texture2D.ReadPixels: block ({}, {}, {}, {}) reaches outside render texture {} ({} x "
                   "{}); only the part inside is read",
                   x, y, blockWidth, blockHeight, source->Label(), from->width(), from->height());
    to->CopyBlock(*from, x, y, blockWidth, blockHeight, destX, destY);
    if (recalculateMipMaps)
        RebuildMips();
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    ApplyLevels(updateMipmaps, makeNoLongerReadable);
}

} // namespace engine
