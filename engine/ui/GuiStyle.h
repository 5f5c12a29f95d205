#pragma once
// Text styles of the immediate-mode interface, with text measuring from fixed metrics: every
// character is half the font size wide and a line is 1.25 x the font size high (rounded up),
// plus the style's padding. Wrapping breaks between words (a word longer than a line is cut).

#include "engine/math/Types.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace engine {

/// Four edge sizes in pixels.
struct RectOffset {
    /// Pixels on each side.
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

/// What a style draws its text with in one state.
struct GuiStyleState {
    /// The colour of the text.
    Color textColor = Color::White;
};

class GUIStyle {
public:
    /// Pixels; 0 uses the default size (14).
    int fontSize = 0;
    /// Recorded; metrics do not depend on it.
    FontStyle fontStyle = FontStyle::Normal;
    /// Where text sits in its rectangle (recorded).
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Long lines break between words.
    bool wordWrap = true;
    /// Space between the rectangle's edge and the text.
    RectOffset padding{2, 2, 2, 2};
    /// Space around the rectangle in layouts.
    RectOffset margin{0, 0, 0, 0};
    /// The look in the normal state.
    GuiStyleState normal;

    /// The size used for measuring (fontSize, or 14 when it is 0).
    int EffectiveFontSize() const { return fontSize > 0 ? fontSize : 14; }
    float CharacterWidth() const { return EffectiveFontSize() * 0.5f; }
    /// 1.25 x the font size, rounded up.
    float LineHeight() const;
    /// Lines the text takes at a width (at least 1).
    int LineCount(std::string_view text, float width) const;
    /// The height the text needs at a width, padding included.
    float CalcHeight(std::string_view text, float width) const;
    /// The size the text needs on one line per explicit break, padding included.
    Vector2 CalcSize(std::string_view text) const;
};

/// The styles the immediate-mode calls use by default.
struct GUISkin {
    /// Labels, buttons and boxes.
    GUIStyle label;
    GUIStyle button;
    GUIStyle box;
};

} // namespace engine
