/*
 * Opens an SDL window with an OpenGL 3.3 core context and keeps it placed as the size or mode
 * changes. Open must succeed before the context is used; it and Fit both go through Place, which
 * asks DisplayArea for the display's bounds and leaves the arithmetic to WindowFit. The mode last
 * applied is remembered, so Fit switches full screen or maximizing only on a real change. Hidden
 * windows take the same size but never change mode or swap.
 */
#include "engine/window/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {
// Maximized counts as not full screen here; Open and Fit apply it separately. Fit also uses a
// nonzero result as its test for a full-screen mode.
Uint32 FullScreenFlags(FullScreenMode mode) {
    switch (mode) {
    case FullScreenMode::ExclusiveFullScreen:
        return SDL_WINDOW_FULLSCREEN;
    case FullScreenMode::FullScreenWindow:
        return SDL_WINDOW_FULLSCREEN_DESKTOP;
    case FullScreenMode::MaximizedWindow:
    case FullScreenMode::Windowed:
        return 0;
    }
    return 0;
}
} // namespace

// Goes in reverse order of creation: the context needs its window, and the window needs the video
// subsystem. Each step is checked, so an Open that failed halfway is also cleaned up here.
SdlWindow::~SdlWindow() {
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const std::string& title, bool visible, int width, int height, FullScreenMode mode,
                     std::string& error) {
    visible_ = visible;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("SDL video: {}", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (visible) {
        flags |= FullScreenFlags(mode);
        if (mode == FullScreenMode::MaximizedWindow)
            flags |= SDL_WINDOW_MAXIMIZED;
    } else {
        // A hidden window takes no full-screen or maximized flag, so it cannot take over the
        // display.
        flags |= SDL_WINDOW_HIDDEN;
    }
    const DesktopRect place = Place(width, height, mode);
    window_ = SDL_CreateWindow(title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (!window_) {
        error = fmt::format("SDL window: {}", SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = fmt::format("OpenGL 3.3 core context: {}", SDL_GetError());
        return false;
    }
    // The version can only be asked with a context current. Epoxy returns it as major x 10 +
    // minor, so 3.3 is 33 and 4.6 is 46.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    if (epoxy_gl_version() < 33) {
        error = fmt::format("OpenGL 3.3 needed, the driver offers {}.{}", epoxy_gl_version() / 10,
                            epoxy_gl_version() % 10);
        return false;
    }
    mode_ = visible ? mode : FullScreenMode::Windowed;
    return true;
}

// Open calls this before the window exists, so the first placement uses display 0; later calls use
// the display the window is on.
DesktopRect SdlWindow::Place(int width, int height, FullScreenMode mode) const {
    DesktopRect whole, usable;
    int refreshRate = 0;
    if (!DisplayArea(whole, usable, refreshRate))
        return DesktopRect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    return WindowFit::Place(width, height, mode, whole, usable);
}

bool SdlWindow::DisplayArea(DesktopRect& whole, DesktopRect& usable, int& refreshRate) const {
    // SDL returns a negative index on failure, which falls back to display 0.
    const int index = window_ ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
    SDL_Rect bounds{}, usableBounds{};
    if (SDL_GetDisplayBounds(index, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        return false;
    whole = {bounds.x, bounds.y, bounds.w, bounds.h};
    // Without a usable area the whole display stands in. Only missing or empty display bounds make
    // the method fail.
    usable = SDL_GetDisplayUsableBounds(index, &usableBounds) == 0
                 ? DesktopRect{usableBounds.x, usableBounds.y, usableBounds.w, usableBounds.h}
                 : whole;
    SDL_DisplayMode mode{};
    refreshRate = SDL_GetDesktopDisplayMode(index, &mode) == 0 ? mode.refresh_rate : 0;
    return true;
}

void SdlWindow::Fit(int width, int height, FullScreenMode mode) {
    if (!window_)
        return;
    // The order is: leave the old full-screen or maximized state, set size and position as an
    // ordinary window, then enter the new state. If the mode is unchanged, only size and position
    // are set.
    const DesktopRect place = Place(width, height, mode);
    if (!visible_) {
        SDL_SetWindowSize(window_, place.width, place.height);
        return;
    }
    // Without a window manager (a virtual display) the full-screen flag alone moves nothing, so
    // the window is put on the display's area first in every mode.
    if (mode != mode_ && FullScreenFlags(mode_) != 0)
        SDL_SetWindowFullscreen(window_, 0);
    if (mode != mode_ && mode_ == FullScreenMode::MaximizedWindow)
        SDL_RestoreWindow(window_);
    SDL_SetWindowSize(window_, place.width, place.height);
    SDL_SetWindowPosition(window_, place.x, place.y);
    if (mode != mode_) {
        if (FullScreenFlags(mode) != 0)
            SDL_SetWindowFullscreen(window_, FullScreenFlags(mode));
        else if (mode == FullScreenMode::MaximizedWindow)
            SDL_MaximizeWindow(window_);
        mode_ = mode;
    }
}

// The interval belongs to the current context, so Open has to come first.
bool SdlWindow::SetSwapInterval(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void SdlWindow::Swap() {
    if (window_ && visible_)
        SDL_GL_SwapWindow(window_);
}

// On a hi-dpi display this can exceed WindowSize, for example 2560x1440 for a window of 1280x720.
// Drawing needs this size, mouse scaling the other.
void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void SdlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

} // namespace engine
