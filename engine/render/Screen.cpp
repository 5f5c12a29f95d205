/*
 * Gives static access to the screen values held by the current RenderWorld. Getters read that
 * state and setters overwrite it in place, so a change shows at the next read. A resolution change
 * also reaches the main display's rendering size, while the full-screen setters touch the mode
 * alone.
 */
#include "engine/render/Screen.h"

#include "engine/base/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderWorld.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {
// Looked up anew on each call and returned by reference, so writes land in the world that
// RenderWorld::Get() gives at that moment.
ScreenState& State() {
    return RenderWorld::Get().screen;
}
} // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}

void Screen::SetResolution(int w, int h, FullScreenMode mode, int refreshRate) {
    // Checked before any write, so a refused size leaves size, mode and rate as they were.
    if (w < 1 || h < 1) {
        Log::Error("Screen.SetResolution: refused size {}x{} (both must be at least 1)", w, h);
        return;
    }
    ScreenState& s = State();
    s.width = w;
    s.height = h;
    s.mode = mode;
    // Zero, the default argument, or a negative rate keeps the current one: at 60 Hz, a call
    // without a rate stays at 60.
    if (refreshRate > 0)
        s.refreshRate = refreshRate;
    Display& main = s.displays.front();
    main.renderingWidth = w;
    main.renderingHeight = h;
}

void Screen::SetResolution(int w, int h, bool fullScreen, int refreshRate) {
    SetResolution(w, h, fullScreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed,
                  refreshRate);
}

Resolution Screen::currentResolution() {
    const ScreenState& s = State();
    return Resolution{s.width, s.height, s.refreshRate};
}

const std::vector<Resolution>& Screen::resolutions() {
    return State().resolutions;
}

void Screen::SetResolutions(std::vector<Resolution> modes) {
    // Width decides first, then height, then rate: 1280x720 at 60, 1280x720 at 120, 1600x900 at
    // 60. Duplicates are kept.
    std::stable_sort(modes.begin(), modes.end(), [](const Resolution& a, const Resolution& b) {
        if (a.width != b.width)
            return a.width < b.width;
        if (a.height != b.height)
            return a.height < b.height;
        return a.refreshRate < b.refreshRate;
    });
    State().resolutions = std::move(modes);
}

bool Screen::fullScreen() {
    FullScreenMode m = State().mode;
    return m == FullScreenMode::ExclusiveFullScreen || m == FullScreenMode::FullScreenWindow;
}

void Screen::SetFullScreen(bool value) {
    // Acts only on a real change, so true keeps ExclusiveFullScreen and false keeps
    // MaximizedWindow.
    if (value != fullScreen())
        State().mode = value ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed;
}

FullScreenMode Screen::fullScreenMode() {
    return State().mode;
}
void Screen::SetFullScreenMode(FullScreenMode mode) {
    State().mode = mode;
}

float Screen::dpi() {
    return State().dpi;
}
void Screen::SetDpi(float value) {
    State().dpi = value;
}

std::vector<Display>& Screen::displays() {
    std::vector<Display>& list = State().displays;
    if (list.empty()) // the main display always exists, whatever a caller did to the list
        list.push_back(Display{State().width, State().height, State().width, State().height, true});
    return list;
}

void Screen::ActivateDisplay(int index) {
    // Going through displays() restores an empty list first, so index 0 is valid here.
    std::vector<Display>& list = displays();
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::Error("Display.Activate: no display {} (there are {})", index, list.size());
        return;
    }
    list[static_cast<size_t>(index)].active = true;
}

float Screen::renderBufferWidthScale() {
    return State().bufferWidthScale;
}
float Screen::renderBufferHeightScale() {
    return State().bufferHeightScale;
}

void Screen::ResizeRenderBuffers(float widthScale, float heightScale) {
    ScreenState& s = State();
    s.bufferWidthScale = Mathf::Clamp(widthScale, 0.05f, 1.0f);
    s.bufferHeightScale = Mathf::Clamp(heightScale, 0.05f, 1.0f);
    // Counts calls, even when the scales come out unchanged.
    ++s.bufferResizes;
}

int Screen::renderBufferResizeCount() {
    return State().bufferResizes;
}

} // namespace engine
