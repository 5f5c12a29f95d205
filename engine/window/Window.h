#pragma once
// Asks the next engine for a window: set before the engine is made (the app does it for
// `--window` and `--screenshot`), and the engine's "window" and "events" modules (optional slots
// of the module order, filled by the first request) then open SDL, draw every frame with OpenGL,
// play the mixer's sound and feed SDL's input to the input layer. Without a request engines stay
// headless, as every test's does.

#include <optional>
#include <string>

namespace engine {

struct WindowOptions {
    /// A window on the desktop, paced to the display; false draws off screen (hidden window, no
    /// sound, no pacing) so a screenshot can be taken under a virtual display.
    bool visible = true;
    /// Where the screenshot PNG goes; empty for none.
    std::string screenshotPath;
    /// The frame whose picture is taken; -1 takes it at the end of the run.
    int screenshotFrame = -1;
    /// The title of the window; the program names itself here.
    std::string title;
};

class Window {
public:
    /// The next engine made opens a window with these options.
    static void Request(WindowOptions options);
    /// Engines made after this stay headless.
    static void Cancel();
    /// The request in force, if any.
    static const std::optional<WindowOptions>& Requested();
};

} // namespace engine
