#pragma once
// Asks the next engine for a window: set before the engine is made (the app does it for
// `--window` and `--screenshot`), and the engine's "window" and "events" modules (optional slots
// of the module order, filled by the first request) then open SDL, draw every frame with OpenGL,
// play the mixer's sound and feed SDL's input to the input layer. Without a request engines stay
// headless, as every test's does.
//
// The window's code and the libraries it needs (SDL2, OpenGL, libpng, libav) live in a module of
// their own beside the program, loaded by the first request: a headless run never loads them,
// and starts in a fraction of the time. The program names that module and its entry point
// (WindowModuleName), as it names the window's title: the engine names no program.

#include <optional>
#include <string>

namespace engine {

/// The program's window module, as the program names it. The module is built from the engine's
/// window sources and the program's entry point, a C function taking and giving nothing that
/// calls `ProvideWindowModules()` (engine/window/ProvideWindowModules.h).
struct WindowModuleName {
    /// The module's file name, looked for beside the running program.
    std::string file;
    /// The name the entry point is exported under.
    std::string entryPoint;
};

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
    /// The module that holds the window's code.
    WindowModuleName module;
};

/// What the program asks of the window an engine opened; the window module is one
/// (`engine.GetModule<WindowControl>()`), so the program needs none of the window's headers.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    /// False when the window or its context could not be made (the reason is logged).
    virtual bool isOpen() const = 0;
    /// True once the requested screenshot was written.
    virtual bool screenshotTaken() const = 0;
    /// Draws the frame as the engine holds it now and writes it as a PNG; false with the reason
    /// logged when it cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    /// Logs the frames' speed beside its goals, when the window was shown.
    virtual void LogStats() const = 0;
};

class Window {
public:
    /// Loads the window module (once: later calls give the first call's result, whatever they
    /// name); false with the reason in `error` when it cannot be.
    static bool Load(const WindowModuleName& module, std::string& error);
    /// The next engine made opens a window with these options. False, with the reason logged and
    /// nothing requested, when the options' window module cannot be loaded.
    static bool Request(WindowOptions options);
    /// Engines made after this stay headless.
    static void Cancel();
    /// The request in force, if any.
    static const std::optional<WindowOptions>& Requested();
};

} // namespace engine
