#pragma once
// Where a window goes on its display: the size the game asks for (the resolution option) never
// larger than what the display can show, so the whole picture is seen and a click lands where
// it is drawn. The full-screen modes cover the whole display, a maximized window its usable area
// (without the panels of the desktop), and a window keeps the size asked for, each side clamped
// to the usable area, centred in it.

#include "engine/render/Screen.h"

#include <vector>

namespace engine {

/// A rectangle of the desktop in window units (top-left origin).
struct DesktopRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const DesktopRect&, const DesktopRect&) = default;
};

class WindowFit {
public:
    /// The window's place for a request of `width` x `height` in `mode` on a display whose whole
    /// area is `display` and usable area `usable` (an empty usable area counts as the whole one).
    static DesktopRect Place(int width, int height, FullScreenMode mode, const DesktopRect& display,
                             const DesktopRect& usable);
    /// The modes an option page offers on a display of `width` x `height` at `refreshRate`: the
    /// modes of `offered` that fit it, then the display's own size, smallest first.
    static std::vector<Resolution> Modes(const std::vector<Resolution>& offered, int width, int height,
                                         int refreshRate);
};

} // namespace engine
