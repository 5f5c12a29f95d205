#pragma once
// The alpha channel of a PNG picture. A picture keeps no pixels headless (only the window decodes
// it, to draw it), yet a button whose clicks follow its drawn shape must know where its picture
// is transparent; this reader decodes just that (zlib inflates the rows), so the headless engine
// links no image library.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PictureAlpha {
    int width = 0;
    int height = 0;
    /// width x height bytes, rows from the bottom (as textures count them).
    std::vector<std::uint8_t> alpha;

    /// The alpha, 0..1, of the pixel at (u, v) in 0..1 from the bottom-left; clamped at the edges.
    float At(float u, float v) const;
};

/// Reads the alpha of an 8- or 16-bit, non-interlaced PNG; a picture without an alpha channel is
/// opaque. False with `error` set when the file cannot be read or is of a kind this reader skips.
bool ReadPictureAlpha(const std::string& path, PictureAlpha& out, std::string& error);
/// The same from the file's bytes.
bool DecodePictureAlpha(const std::string& bytes, PictureAlpha& out, std::string& error);

} // namespace engine
