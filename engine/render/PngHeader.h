#pragma once
// The facts a PNG file's header gives without decoding a pixel: its size and whether it has an
// alpha channel. Headless runs need only those (sprite sizes, layout), so they never link an image
// library; the window decodes the pixels when it first draws the texture.

#include <istream>
#include <string>

namespace engine {

/// What the signature and the IHDR chunk of a PNG say.
struct PngInfo {
    int width = 0;
    int height = 0;
    /// Bits per channel (1, 2, 4, 8 or 16).
    int bitDepth = 0;
    /// 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA.
    int colorType = 0;

    /// True when the picture carries alpha (a palette may too, through a tRNS chunk; such
    /// pictures are counted as having alpha so nothing transparent is drawn opaque).
    bool HasAlpha() const { return colorType == 3 || colorType == 4 || colorType == 6; }
};

/// Reads the signature and IHDR of a PNG stream; false with `error` set when it is not one or the
/// header is broken.
bool ReadPngInfo(std::istream& in, PngInfo& out, std::string& error);
/// ReadPngInfo on a file; a missing or unreadable file is an error too.
bool ReadPngFile(const std::string& path, PngInfo& out, std::string& error);

} // namespace engine
