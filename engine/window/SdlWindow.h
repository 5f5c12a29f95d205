#pragma once
// The SDL window and its OpenGL 3.3 core context. Its size and full-screen mode follow the
// engine's Screen: a change the option pages make is applied at the next frame. Hidden windows
// serve off-screen drawing under a virtual display.

#include "engine/render/Screen.h"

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
    /// Applies a new screen size or mode when it differs from the last one applied.
    void Follow(int width, int height, FullScreenMode mode);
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
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool visible_ = true;
    bool videoStarted_ = false;
    int width_ = 0;
    int height_ = 0;
    FullScreenMode mode_ = FullScreenMode::Windowed;
};

} // namespace engine
