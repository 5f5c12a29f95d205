#pragma once
// Text drawn through SDL_ttf with the DejaVu fonts: each distinct string, size and style is
// rendered once into a white texture (the quad's colour tints it) and kept while it is drawn;
// one not drawn for two seconds of frames is dropped.

#include <epoxy/gl.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine::gl {

/// A string rendered into a texture, rows from the top.
struct GlTextImage {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    int lastUsed = 0;
};

class GlText {
public:
    /// Where Debian's fonts-dejavu-core puts the fonts.
    static constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";

    GlText() = default;
    ~GlText();
    GlText(const GlText&) = delete;
    GlText& operator=(const GlText&) = delete;

    /// Starts SDL_ttf and checks the regular font opens; false with `error` set otherwise.
    bool Init(std::string& error);
    /// The image of `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at line
    /// breaks), its lines aligned left, centred or right (`align` 0, 1, 2); null for empty text
    /// or when the font cannot draw it.
    const GlTextImage* Get(std::string_view text, int pixelSize, bool bold, bool italic, int wrapWidth,
                           int align = 0);
    /// Drops images unused for a while (call once a frame).
    void EndFrame();
    /// Images kept (tests read it).
    size_t Count() const { return images_.size(); }

private:
    TTF_Font* Font(int pixelSize, bool bold, bool italic);

    bool started_ = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, GlTextImage> images_;
    std::string key_;
    int frame_ = 0;
};

} // namespace engine::gl
