#pragma once
// Where a scripted pointer lands. Input scripts name pixels of the screen headless runs lay out
// (1600 x 900, the resolution option's default), so one script can drive a headless run and a
// window of any size alike: the window's screen shows that reference screen scaled by the smaller
// of the two ratios and centred, the rectangle the canvases scale into, and a scripted position
// is carried through it. Where the window has the reference's shape (16:9) that lands on the
// same control and, the cameras keeping their vertical field of view, on the same point of the
// world; on another shape controls laid out around the centre still match, those pinned to an
// edge may not. The movement a script makes is read back in reference pixels, so a scripted drag
// turns the camera as far in every window.

#include "engine/math/Types.h"

#include <algorithm>

namespace engine {

struct PointerLayout {
    static constexpr int kReferenceWidth = 1600;
    static constexpr int kReferenceHeight = 900;

    /// Screen pixels per reference pixel.
    float scale = 1.0f;
    /// Where the reference screen's origin (bottom-left) lies on the screen.
    Vector2 offset{0.0f, 0.0f};

    /// The layout on a screen of `width` x `height` pixels (the identity at the reference size,
    /// and for a screen with no area). Inline: the window module, loaded beside the program, uses
    /// it where the program itself does not.
    static PointerLayout For(int width, int height) {
        PointerLayout layout;
        if (width <= 0 || height <= 0)
            return layout;
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        layout.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
        layout.offset = Vector2((w - kReferenceWidth * layout.scale) * 0.5f, (h - kReferenceHeight * layout.scale) * 0.5f);
        return layout;
    }

    /// A scripted position on the screen.
    Vector2 Place(Vector2 scripted) const { return offset + scripted * scale; }
    /// A movement on the screen in reference pixels.
    Vector2 Unscale(Vector2 moved) const { return moved / scale; }
};

} // namespace engine
