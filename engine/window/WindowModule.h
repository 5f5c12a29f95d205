#pragma once
// The window of an engine that was asked for one (see Window). At the render step (frame step
// 7, after the render world, the UI layout and the immediate-mode pass have recorded the frame)
// it draws the cameras and canvases with OpenGL, takes the screenshot when its frame comes,
// shows the picture, hands the frame's sound to the audio device and waits out the rest of the
// frame. The "events" module beside it takes SDL's events at the input poll (frame step 1).

#include "engine/core/Engine.h"
#include "engine/window/FramePacer.h"
#include "engine/window/SdlInput.h"
#include "engine/window/SdlPointer.h"
#include "engine/window/SdlWindow.h"
#include "engine/window/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

namespace gl {
class GlRenderer;
}
class AudioOutput;
class UiPainter;
class VideoFrames;

/// Where a window's played frames spent their wall time: the game's own work (every frame step
/// but the window's), drawing and presenting, and the rest (sound, pacing). Frames that loaded a
/// scene are left out.
struct FrameStats {
    int frames = 0;
    double wallSeconds = 0.0;
    double gameSeconds = 0.0;
    double drawSeconds = 0.0;
    /// The frames that drew a 3D picture into the screen, and the sum of its widths over the
    /// screen's (the dynamic resolution's scale).
    int sceneFrames = 0;
    double sceneScale = 0.0;

    /// One frame that drew from `drawStart` to `drawEnd` and ended at `end`, its 3D picture at
    /// `scale` of the screen's width (0: it drew none).
    void Add(FramePacer::Clock::time_point drawStart, FramePacer::Clock::time_point drawEnd,
             FramePacer::Clock::time_point end, double scale = 0.0);

private:
    FramePacer::Clock::time_point lastEnd_{};
    bool started_ = false;
};

class WindowModule : public EngineModule, public WindowControl {
public:
    WindowModule(Engine& engine, WindowOptions options);
    ~WindowModule() override;

    /// The window of the current engine; null when it has none.
    static WindowModule* Current();

    /// False when the window or its context could not be made (see error()).
    bool isOpen() const override { return open_; }
    const std::string& error() const { return error_; }
    const WindowOptions& options() const { return options_; }

    /// Frame step 7: draws, screenshots, presents, plays the frame's sound, paces.
    void Render() override;
    /// Draws the frame as the engine holds it now and writes it as a PNG; false with the reason
    /// logged when it cannot.
    bool SaveScreenshot(const std::string& path) override;
    /// True once the requested screenshot was written.
    bool screenshotTaken() const override { return screenshotTaken_; }
    /// Frames drawn so far.
    int framesDrawn() const { return frames_; }
    /// How the frames shown so far spent their time.
    const FrameStats& stats() const { return stats_; }
    /// Logs the frames' speed beside its goals, when the window was shown.
    void LogStats() const override;
    /// Takes SDL's events into the input layer (the events module calls it at the input poll).
    void PumpEvents();

private:
    /// The display's size and modes into the engine's screen (once, when the window opens).
    void OfferDisplayModes();
    /// Places the window when the game asked for another size or mode, then makes the screen
    /// the window's drawable (frame step 1, before anything lays out for it).
    void FollowScreen();
    void DrawFrame();
    void ApplyCursor();
    void Pace();

    Engine& engine_;
    WindowOptions options_;
    SdlWindow window_;
    std::unique_ptr<gl::GlRenderer> renderer_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<VideoFrames> video_;
    FramePacer pacer_;
    FrameStats stats_;
    /// Logs the last scene's figures and starts counting anew when the active scene changes.
    void FollowSceneStats();
    int statsScene_ = -1;        // the handle of the scene stats_ counts
    std::string statsSceneName_; // and its name, for the log
    std::vector<std::uint8_t> pixels_;
    bool open_ = false;
    bool screenshotTaken_ = false;
    std::string error_;
    int frames_ = 0;
    int swapInterval_ = -1;
    DesktopRect shown_;
    FullScreenMode shownMode_ = FullScreenMode::Windowed;
    bool cursorVisible_ = true;
    int cursorLock_ = -1;
    SdlPointer pointer_;
    int cursorSet_ = 0;
};

/// Frame step 1 for the window: SDL's events reach the input layer before it applies them.
class WindowEvents : public EngineModule {
public:
    explicit WindowEvents(Engine& engine) : engine_(engine) {}
    void PollInput() override;

private:
    Engine& engine_;
};

/// Fills the module order's "window" and "events" slots: engines made while a window is asked for
/// open it and feed its events. The module's entry point calls it when the program loads it.
void ProvideWindowModules();

} // namespace engine

/// The window module's entry point (WindowLibrary::kEntryPoint), found by name once it is loaded.
extern "C" void BrisalProvideWindowModules();
