/*
 * Adapts the base Texture to a stack of equal-sized images: sizes are repaired before the base
 * receives them, and pixel access and applying are handed to the base's routines, with the slice
 * index given first and the method's name passed along.
 */
#include "engine/render/Texture2DArray.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

namespace engine {

namespace {
int CheckSize(int value, const char* what) {
    if (value >= 1)
        return value;
    Log::Error("Texture2DArray: {} {} is below 1; using 1", what, value);
    return 1;
}
} // namespace

// Only RGB24 passes 3 to the base; every other format passes 4.
Texture2DArray::Texture2DArray(int w, int h, int slices, TextureFormat format, bool mipChain,
                               bool linearColor)
    : Texture(CheckSize(w, "width"), CheckSize(h, "height"), CheckSize(slices, "depth"),
              format == TextureFormat::RGB24 ? 3 : 4, mipChain, linearColor),
      format_(format) {}

std::vector<Color> Texture2DArray::GetPixels(int slice, int mipLevel) const {
    return ReadAll(slice, mipLevel, "GetPixels");
}

void Texture2DArray::SetPixels(const std::vector<Color>& colors, int slice, int mipLevel) {
    WriteAll(colors, slice, mipLevel, "SetPixels");
}

void Texture2DArray::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    ApplyLevels(updateMipmaps, makeNoLongerReadable);
}

} // namespace engine
