/*
 * Works out a window's rectangle and a display's list of modes from the numbers passed in alone,
 * keeping no state.
 */
#include "engine/window/WindowFit.h"

#include <algorithm>

namespace engine {

DesktopRect WindowFit::Place(int width, int height, FullScreenMode mode, const DesktopRect& display,
                             const DesktopRect& usable) {
    const DesktopRect area = usable.width > 0 && usable.height > 0 ? usable : display;
    switch (mode) {
    case FullScreenMode::ExclusiveFullScreen:
    case FullScreenMode::FullScreenWindow:
        return display;
    case FullScreenMode::MaximizedWindow:
        return area;
    case FullScreenMode::Windowed:
        break;
    }
    DesktopRect place;
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs. A 1280x720 request in
    // a 1920x1040 area at (0, 40) lands at (320, 200).
    place.width = std::clamp(width, 1, std::max(area.width, 1));
    place.height = std::clamp(height, 1, std::max(area.height, 1));
    place.x = area.x + (area.width - place.width) / 2;
    place.y = area.y + (area.height - place.height) / 2;
    return place;
}

std::vector<Resolution> WindowFit::Modes(const std::vector<Resolution>& offered, int width, int height,
                                         int refreshRate) {
    std::vector<Resolution> modes;
    bool own = false;
    for (const Resolution& mode : offered) {
        if (mode.width > width || mode.height > height)
            continue;
        modes.push_back(mode);
        own = own || (mode.width == width && mode.height == height);
    }
    // The display's own size is added only when no offered mode has it, at 60 when the refresh
    // rate is unknown.
    if (!own && width > 0 && height > 0)
        modes.push_back(Resolution{width, height, refreshRate > 0 ? refreshRate : 60});
    // Stable, so modes of equal size keep the order they were offered in.
    std::stable_sort(modes.begin(), modes.end(), [](const Resolution& a, const Resolution& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return modes;
}

} // namespace engine
