#pragma once
// A stack of same-size 2D images (slices) kept in CPU memory, filled by slice.

#include "engine/render/Texture.h"

#include <vector>

namespace engine {

class Texture2DArray : public Texture {
public:
    /// `depth` black, clear slices; sizes below 1 log an error and become 1.
    Texture2DArray(int width, int height, int depth, TextureFormat format = TextureFormat::RGBA32,
                   bool mipChain = true, bool linear = false);

    const char* Kind() const override { return "Texture2DArray"; }
    TextureFormat format() const { return format_; }
    /// Number of slices.
    int depth() const { return elementCount(); }

    /// Every pixel of one slice's level, rows from the bottom; empty (and an error) when out of range.
    std::vector<Color> GetPixels(int slice, int mipLevel = 0) const;
    /// Replaces every pixel of one slice's level; the count must match its size.
    void SetPixels(const std::vector<Color>& colors, int slice, int mipLevel = 0);
    /// Marks the slices uploaded; rebuilds their mip levels unless told not to.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

private:
    TextureFormat format_;
};

} // namespace engine
