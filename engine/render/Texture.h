#pragma once
// Base of the CPU-side textures: size, sampling settings and the pixel levels (one mip chain per
// element: one element for 2D textures and render textures, one per slice for arrays).

#include "engine/assets/Asset.h"
#include "engine/core/Enum.h"
#include "engine/math/Types.h"
#include "engine/render/PixelBuffer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

ENGINE_ENUM(TextureFormat, Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5)
ENGINE_ENUM(FilterMode, Point, Bilinear, Trilinear)
ENGINE_ENUM(TextureWrapMode, Repeat, Clamp, Mirror, MirrorOnce)

class Texture : public Asset {
public:
    /// Size of the top level in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    /// Levels of each element's mip chain (1 without mipmaps).
    int mipmapCount() const { return mipCount_; }
    /// Slices of an array; 1 otherwise.
    int elementCount() const { return static_cast<int>(elements_.size()); }
    /// Bytes per pixel: 3 without alpha, 4 with.
    int channels() const { return channels_; }
    /// False once Apply was asked to drop the CPU copy; pixel reads then fail with an error.
    bool isReadable() const { return readable_; }
    /// Colour values stored without the sRGB curve.
    bool linear() const { return linear_; }
    /// How many times Apply uploaded the pixels (tests read it).
    int applyCount() const { return applyCount_; }
    /// The picture file its pixels come from ("" when they live in memory). Such a texture keeps
    /// no pixels on the CPU: only the window decodes the file, when it first draws it.
    const std::string& pictureFile() const { return pictureFile_; }

    /// How samples between pixels are blended.
    FilterMode filterMode = FilterMode::Bilinear;
    /// What GetPixel reads outside the image (clamped or repeated).
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    /// Anisotropic filtering level (recorded only).
    int anisoLevel = 1;

    /// The name used in error lines: the quoted path, else the quoted name, else "(unnamed Kind)".
    std::string Label() const;

    /// One level of one element; null when either is out of range. Pixels painted later are
    /// painted here, before the first read or write of any level.
    const PixelBuffer* Level(int element, int mip) const;
    PixelBuffer* MutableLevel(int element, int mip);

    /// Pixels that are painted only when first used: `paint` gives the top level's colours
    /// (width x height, rows from the bottom) and the lower mip levels are averaged from them then,
    /// as SetPixels and Apply would have done now. It counts as an upload now. A headless run that
    /// never reads the texture never paints it.
    void PaintLater(std::function<std::vector<Color>()> paint);
    /// As PaintLater for every element: `paint` fills each element's top level in place (it is
    /// given the element and its top level, which holds what the texture held till then) and the
    /// lower levels of every element are averaged from the tops afterwards.
    void PaintTopLevelsLater(std::function<void(int element, PixelBuffer& top)> paint);
    /// True while the level chains exist (false once the pixels went to a picture file or a render
    /// texture was released); unlike Level it paints nothing.
    bool hasLevels() const { return !elements_.empty() && !elements_.front().empty(); }
    /// True while the pixels wait to be painted.
    bool paintPending() const { return static_cast<bool>(pending_); }

protected:
    Texture(int width, int height, int elements, int channels, bool mipChain, bool linear);

    /// Marks an upload; rebuilds the lower mip levels from the top one when asked.
    void ApplyLevels(bool updateMipmaps, bool makeNoLongerReadable);
    /// Rebuilds every element's lower mip levels from its top level.
    void RebuildMips();
    /// The level to read or write, or null with an error naming the texture and the call.
    const PixelBuffer* CheckedLevel(int element, int mip, std::string_view call) const;
    PixelBuffer* CheckedMutableLevel(int element, int mip, std::string_view call);
    /// Every pixel of a level, rows from the bottom; empty on error.
    std::vector<Color> ReadAll(int element, int mip, std::string_view call) const;
    /// Replaces every pixel of a level; a wrong count logs an error and changes nothing.
    void WriteAll(const std::vector<Color>& colors, int element, int mip, std::string_view call);
    /// Drops every level (render textures when released).
    void ClearLevels();
    /// Allocates every level again, cleared (render textures when created).
    void AllocateLevels();
    /// Hands the pixels to a picture file: the CPU levels are dropped and the texture is no longer
    /// readable.
    void UsePictureFile(std::string file);

private:
    int width_;
    int height_;
    int mipCount_;
    int channels_;
    int elementSlots_;
    bool linear_;
    bool readable_ = true;
    int applyCount_ = 0;
    /// Paints what PaintLater left, once.
    void PaintPending() const;

    std::vector<std::vector<PixelBuffer>> elements_;
    std::string pictureFile_;
    // Painted on first use of a level (from const readers too): what it paints is fixed when it
    // is set, so when it runs does not change what is read.
    mutable std::function<void(int element, PixelBuffer& top)> pending_;
};

} // namespace engine
