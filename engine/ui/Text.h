#pragma once
// A text label: the string, its font, size, style and alignment. Nothing is drawn.

#include "engine/core/Enum.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

ENGINE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight)
ENGINE_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic)

class Text : public Graphic {
    ENGINE_COMPONENT(Text, Graphic)
public:
    static void Reflect(TypeBuilder<Text>& t);

    /// The string shown ("\n" breaks lines).
    std::string text;
    /// The font's name (fonts are not loaded headless).
    std::string font = "Arial";
    /// Size in pixels, style, alignment and line spacing (recorded).
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    /// Markup tags in `text` are allowed.
    bool supportRichText = true;

    /// Number of lines the text has (explicit breaks only).
    int LineCount() const;
    /// Handler for data bindings: replaces the text.
    void SetText(std::string value) { text = std::move(value); }
};

} // namespace engine
