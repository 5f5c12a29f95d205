#pragma once
// A 2D image kept in CPU memory: get and set pixels, read pixels back from the active render
// texture, and Apply to "upload" (which also rebuilds the mip levels).

#include "engine/render/PictureAlpha.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D : public Texture {
public:
    /// A black, clear image; sizes below 1 log an error and become 1.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true,
              bool linear = false);

    /// A texture whose pixels stay in a picture file of the given size (see Texture::pictureFile).
    static std::shared_ptr<Texture2D> FromPictureFile(int width, int height, bool alpha, std::string file);

    const char* Kind() const override { return "Texture2D"; }
    TextureFormat format() const { return format_; }

    /// The pixel at (x, y) of a mip level; (0, 0) is bottom-left. Outside the image the wrap
    /// mode applies (clamped or repeated).
    Color GetPixel(int x, int y, int mipLevel = 0) const;
    /// Bilinear sample at (u, v) in 0..1.
    Color GetPixelBilinear(float u, float v, int mipLevel = 0) const;
    /// Sets one pixel; outside the image nothing happens.
    void SetPixel(int x, int y, const Color& color, int mipLevel = 0);
    /// Every pixel of a level, rows from the bottom.
    std::vector<Color> GetPixels(int mipLevel = 0) const;
    /// A block of pixels; a block outside the level logs an error and returns nothing.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight, int mipLevel = 0) const;
    /// Replaces every pixel of a level; the count must match its size.
    void SetPixels(const std::vector<Color>& colors, int mipLevel = 0);
    /// Replaces a block; the block must lie inside the level and the count match it.
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors,
                   int mipLevel = 0);
    /// Copies a block of the active render texture to (destX, destY); without an active render
    /// texture, or with a block outside it, logs an error (the part inside is still copied).
    void ReadPixels(int x, int y, int blockWidth, int blockHeight, int destX, int destY,
                    bool recalculateMipMaps = true);
    /// Marks the pixels uploaded; rebuilds the mip levels unless told not to.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    /// The alpha, 0..1, at (u, v) of a texture whose pixels stay in a picture file, read from the
    /// file the first time it is asked; 1 for any other texture, and for a picture that cannot be
    /// read (one error names it).
    float PictureAlphaAt(float u, float v) const;

private:
    TextureFormat format_;
    /// The picture's alpha, decoded at the first PictureAlphaAt.
    mutable std::unique_ptr<PictureAlpha> pictureAlpha_;
    mutable bool pictureAlphaRead_ = false;
};

} // namespace engine
