/*
 * Renders strings through SDL_ttf into white textures and caches them, so a string is rasterised
 * again only after its image was dropped. Get builds a key from the text and its layout, returns
 * the cached image or renders one with a font opened on first use, and stamps it with the current
 * frame. EndFrame advances that frame count and drops images whose stamp is too old. Init has to
 * succeed before Get, and the GL context must be current in Get, EndFrame and the destructor.
 */
#include "engine/render/gl/GlText.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace engine::gl {

namespace {

const char* FontFile(bool bold, bool italic) {
    if (bold && italic)
        return "DejaVuSans-BoldOblique.ttf";
    if (bold)
        return "DejaVuSans-Bold.ttf";
    if (italic)
        return "DejaVuSans-Oblique.ttf";
    return "DejaVuSans.ttf";
}

// Checked only at every 60th frame, so an unused image goes 120 to 179 frames after its last use:
// one stamped 61 is kept at 180 (119 old) and dropped at 240.
constexpr int kKeepFrames = 120;

} // namespace

// Fonts are closed before TTF_Quit, which shuts down the library they belong to; null entries are
// fonts that failed to open.
GlText::~GlText() {
    for (auto& [key, image] : images_)
        glDeleteTextures(1, &image.texture);
    for (auto& [key, font] : fonts_)
        if (font)
            TTF_CloseFont(font);
    if (started_)
        TTF_Quit();
}

bool GlText::Init(std::string& error) {
    if (TTF_Init() != 0) {
        error = fmt::format("SDL_ttf: {}", TTF_GetError());
        return false;
    }
    // Set before the font check, so the destructor still balances TTF_Init when the font is
    // missing.
    started_ = true;
    if (!Font(16, false, false)) {
        error = fmt::format("no font at {}/{}: {}", kFontFolder, FontFile(false, false), TTF_GetError());
        return false;
    }
    return true;
}

TTF_Font* GlText::Font(int pixelSize, bool bold, bool italic) {
    const auto key = std::pair(pixelSize, (bold ? 1 : 0) | (italic ? 2 : 0));
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second;
    const std::string path = fmt::format("{}/{}", kFontFolder, FontFile(bold, italic));
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    fonts_.emplace(key, font); // a font that failed stays null, so it is not tried every frame
    return font;
}

const GlTextImage* GlText::Get(std::string_view text, int pixelSize, bool bold, bool italic, int wrapWidth,
                               int align) {
    if (text.empty() || pixelSize <= 0)
        return nullptr;
    // Clamped before the key is built, so sizes 1 to 4 share one image.
    pixelSize = std::clamp(pixelSize, 4, 400);
    key_.assign(text);
    // The separator keeps text and numbers apart: "A1" at size 6 and "A" at size 16 would
    // otherwise begin alike.
    fmt::format_to(std::back_inserter(key_), "\x1f{}\x1f{}\x1f{}\x1f{}", pixelSize, (bold ? 1 : 0) | (italic ? 2 : 0),
                   std::max(0, wrapWidth), align);
    auto it = images_.find(key_);
    if (it != images_.end()) {
        it->second.lastUsed = frame_;
        // An unordered_map keeps its elements in place when it grows, so the pointer holds until
        // EndFrame drops the image.
        return &it->second;
    }
    TTF_Font* font = Font(pixelSize, bold, italic);
    if (!font)
        return nullptr;
    // Alignment is state of the font, which strings of every alignment share, so it is set before
    // each render.
    TTF_SetFontWrappedAlign(font, align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_LEFT);
    // A string_view need not end in a null, which SDL_ttf's C string does.
    const std::string line(text);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, line.c_str(), white,
                                                        static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!drawn)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba)
        return nullptr;
    GlTextImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.lastUsed = frame_;
    glGenTextures(1, &image.texture);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    // The surface's rows may be padded; GL takes the row length in pixels, hence the pitch over 4
    // bytes. It is reset below so that later uploads do not inherit it.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return &images_.emplace(key_, image).first->second;
}

void GlText::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0)
        return;
    const int frame = frame_;
    std::erase_if(images_, [frame](auto& item) {
        if (frame - item.second.lastUsed < kKeepFrames)
            return false;
        glDeleteTextures(1, &item.second.texture);
        return true;
    });
}

} // namespace engine::gl
