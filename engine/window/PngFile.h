#pragma once
// PNG pictures through libpng: RGBA, 8 bits a channel, rows from the top.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct PngImage {
    int width = 0;
    int height = 0;
    /// width x height x 4 bytes, rows from the top.
    std::vector<std::uint8_t> rgba;

    /// The pixel at (x, y) from the top-left, as four bytes packed R, G, B, A from the high end.
    std::uint32_t At(int x, int y) const;
};

class PngFile {
public:
    /// Writes the picture; false with `error` set when the file cannot be written.
    static bool Write(const std::string& path, const PngImage& image, std::string& error);
    /// Reads a PNG of any colour type as RGBA; false with `error` set otherwise.
    static bool Read(const std::string& path, PngImage& image, std::string& error);
};

} // namespace engine
