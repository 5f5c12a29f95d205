#pragma once
// The screen the game draws to: size, full-screen mode, offered resolutions, displays, dpi and the
// scale of the render buffers (dynamic resolution). Nothing is drawn; the values are recorded so
// game code can set them and tests can read them. The state belongs to the current engine.

#include "engine/core/Enum.h"

#include <string>
#include <vector>

namespace engine {

/// How the game window covers the display.
ENGINE_ENUM(FullScreenMode, ExclusiveFullScreen, FullScreenWindow, MaximizedWindow, Windowed)

/// One screen mode: pixel size and refresh rate.
struct Resolution {
    int width = 1920;
    int height = 1080;
    int refreshRate = 60;

    friend bool operator==(const Resolution& a, const Resolution& b) {
        return a.width == b.width && a.height == b.height && a.refreshRate == b.refreshRate;
    }
};

/// One connected display.
struct Display {
    /// The display's native size in pixels.
    int systemWidth = 1920;
    int systemHeight = 1080;
    /// The size the game renders at on this display.
    int renderingWidth = 1920;
    int renderingHeight = 1080;
    /// Whether the game has switched this display on.
    bool active = false;
};

class Screen {
public:
    /// Current width of the game's screen in pixels (1920 by default).
    static int width();
    /// Current height of the game's screen in pixels (1080 by default).
    static int height();
    /// Changes the screen size and mode; sizes below 1 are refused with an error.
    static void SetResolution(int width, int height, FullScreenMode mode, int refreshRate = 0);
    /// Changes the screen size; `fullScreen` picks the full-screen window mode or a window.
    static void SetResolution(int width, int height, bool fullScreen, int refreshRate = 0);

    /// The display's current mode (the screen size with the refresh rate).
    static Resolution currentResolution();
    /// The modes the display offers, smallest first.
    static const std::vector<Resolution>& resolutions();
    /// Replaces the offered modes (platform start-up, tests); sorted smallest first.
    static void SetResolutions(std::vector<Resolution> modes);

    /// True in either full-screen mode.
    static bool fullScreen();
    /// Switches between the full-screen window and a window.
    static void SetFullScreen(bool value);
    static FullScreenMode fullScreenMode();
    static void SetFullScreenMode(FullScreenMode mode);

    /// Dots per inch of the screen (96 by default).
    static float dpi();
    static void SetDpi(float value);

    /// Connected displays; the first is the main one and always exists.
    static std::vector<Display>& displays();
    /// Switches a display on; an index out of range logs an error.
    static void ActivateDisplay(int index);

    /// Fraction of the screen size the render buffers use (1 = full size).
    static float renderBufferWidthScale();
    static float renderBufferHeightScale();
    /// Scales the render buffers; each factor is clamped to 0.05..1.
    static void ResizeRenderBuffers(float widthScale, float heightScale);
    /// How many times the render buffers were resized (tests read it).
    static int renderBufferResizeCount();
};

/// The screen values one engine keeps (read through Screen).
struct ScreenState {
    int width = 1920;
    int height = 1080;
    int refreshRate = 60;
    FullScreenMode mode = FullScreenMode::FullScreenWindow;
    float dpi = 96.0f;
    std::vector<Resolution> resolutions{{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    std::vector<Display> displays{Display{1920, 1080, 1920, 1080, true}};
    float bufferWidthScale = 1.0f;
    float bufferHeightScale = 1.0f;
    int bufferResizes = 0;
};

} // namespace engine
