/*
 * Writes and reads RGBA pictures, four bytes a pixel, through libpng's simplified interface. Write
 * and Read return false with `error` set on failure.
 */
#include "engine/window/PngFile.h"

#include "engine/platform/Files.h"

#include <png.h>

#include <fmt/format.h>

#include <cstdio>

namespace engine {

std::uint32_t PngImage::At(int x, int y) const {
    // Outside the picture the answer is 0, the same as a transparent black pixel. Inside, red is
    // the highest byte: opaque red is 0xFF0000FF.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const std::uint8_t* p = rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool PngFile::Write(const std::string& path, const PngImage& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // Checked before the file is created, so a bad picture does not touch the file at `path`, and
    // libpng does not read past the end of the buffer.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = "the picture has no pixels";
        return false;
    }
    // Opened here rather than by libpng, which would wait on a pipe at the name for a reader.
    std::FILE* file = Files::CreateBinary(path, error);
    if (!file)
        return false;
    const bool written = png_image_write_to_stdio(&png, file, 0, image.rgba.data(), 0, nullptr) != 0;
    // Closing flushes what is still buffered, so a full disk may show up only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = fmt::format("cannot write '{}': {}", path,
                            written ? "the file could not be closed" : png.message);
        std::remove(path.c_str()); // a regular file of ours: no half picture stays behind
        return false;
    }
    return true;
}

bool PngFile::Read(const std::string& path, PngImage& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = fmt::format("cannot read '{}': {}", path, png.message);
        return false;
    }
    // Has libpng convert whatever the file holds to RGBA. It must come before the resize, because
    // PNG_IMAGE_SIZE depends on the format.
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    // `image` already has its new size here, so its contents mean nothing after a failure.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        error = fmt::format("cannot read '{}': {}", path, png.message);
        png_image_free(&png);
        return false;
    }
    return true;
}

} // namespace engine
