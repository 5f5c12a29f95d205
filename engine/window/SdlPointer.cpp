/*
 * Builds an SDL colour cursor from a texture and makes it the pointer. Show gets RGBA bytes from
 * PointerPixels, which prefers the texture's picture file and otherwise converts its readable
 * pixels, then wraps them in a surface for SDL. If any step fails, the system pointer is set
 * instead. The object owns the cursor it made last and frees it when replaced or destroyed.
 */
#include "engine/window/SdlPointer.h"

#include "engine/base/Log.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Texture2D.h"
#include "engine/window/PngFile.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {
// The texture's pixels as RGBA rows from the top, as SDL takes them; false when it has none.
bool PointerPixels(const Texture2D& texture, PngImage& image) {
    if (!texture.pictureFile().empty()) {
        std::string error;
        if (PngFile::Read(texture.pictureFile(), image, error))
            return true;
        Log::Error("Cursor texture {}: {}; the system pointer is shown", texture.Label(), error);
        return false;
    }
    // Without a picture file the pixels come from the texture's first level, and only when it is
    // readable.
    const PixelBuffer* level = texture.isReadable() ? texture.Level(0, 0) : nullptr;
    if (!level || level->empty())
        return false;
    image.width = level->width();
    image.height = level->height();
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Textures keep their rows from the bottom.
            const Color c = level->Get(x, image.height - 1 - y);
            std::uint8_t* p = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
            // Adding 0.5 rounds to the nearest byte instead of cutting down: 0.5 x 255 + 0.5 gives
            // 128.
            p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = static_cast<std::uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return true;
}
} // namespace

SdlPointer::~SdlPointer() {
    if (cursor_)
        SDL_FreeCursor(cursor_);
}

void SdlPointer::Show(const std::shared_ptr<Texture2D>& texture, Vector2 hotspot) {
    SDL_Cursor* made = nullptr;
    PngImage image;
    if (texture && PointerPixels(*texture, image)) {
        // The surface borrows the bytes in `image` without copying them, so `image` must outlive
        // it. RGBA32 means R, G, B, A in memory order on any processor.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                                                  image.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            // SDL refuses a click point outside the picture, so it is pulled in: 40 on a
            // 32-pixel-wide picture becomes 31.
            const int x = std::clamp(static_cast<int>(hotspot.x), 0, image.width - 1);
            const int y = std::clamp(static_cast<int>(hotspot.y), 0, image.height - 1);
            made = SDL_CreateColorCursor(surface, x, y);
            SDL_FreeSurface(surface);
        }
    }
    // The new cursor is set before the old one is freed, so the pointer in use is never the one
    // released. cursor_ stays null for the system pointer, which SDL owns.
    SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
    if (cursor_)
        SDL_FreeCursor(cursor_);
    cursor_ = made;
}

} // namespace engine
