#pragma once
// The SDL window and its OpenGL 3.3 core context. It opens where WindowFit places the size and
// full-screen mode asked for on the display, and is placed again when they change (the option
// pages). Hidden windows serve off-screen drawing under a virtual display; they take the same
// size, so an off-screen picture is the one a player would see on that display.

#include "engine/render/Screen.h"
#include "engine/window/WindowFit.h"

#include <string>

struct SDL_Window;

namespace engine {

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Opens the window and makes its context current; false with `error` set when SDL or the
    /// driver refuses (no display, no OpenGL 3.3).
    bool Open(const std::string& title, bool visible, int width, int height, FullScreenMode mode,
              std::string& error);
    /// Places the window for a new size or mode asked for.
    void Fit(int width, int height, FullScreenMode mode);
    /// The whole and usable area of the window's display and its refresh rate (0 unknown); false
    /// when SDL cannot tell.
    bool DisplayArea(DesktopRect& whole, DesktopRect& usable, int& refreshRate) const;
    /// Waits for vertical blanks between frames (0 = never); false when the driver cannot.
    bool SetSwapInterval(int interval);
    void Swap();
    /// The framebuffer's size in pixels (may differ from the screen's in full screen or hi-dpi).
    void DrawableSize(int& width, int& height) const;
    /// The window's size in the units mouse events use.
    void WindowSize(int& width, int& height) const;
    SDL_Window* Handle() const { return window_; }
    bool visible() const { return visible_; }

private:
    /// Where WindowFit puts the request on the display (centred by SDL when it cannot tell).
    DesktopRect Place(int width, int height, FullScreenMode mode) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool visible_ = true;
    bool videoStarted_ = false;
    FullScreenMode mode_ = FullScreenMode::Windowed;
};

} // namespace engine
