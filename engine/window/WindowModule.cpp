#include "engine/window/WindowModule.h"

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputModule.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GlPassTimes.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/GuiModule.h"
#include "engine/ui/UiModule.h"
#include "engine/window/AudioOutput.h"
#include "engine/window/PngFile.h"
#include "engine/window/UiPainter.h"
#include "engine/window/VideoFrames.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>

namespace engine {

void ProvideWindowModules() {
    // The window draws after the render world ("render"), the UI layout ("ui") and the
    // immediate-mode pass ("gui"); its events come before the input layer ("input") applies what
    // was queued, in the same frame: the engine's module order has a slot for each.
    Engine::ProvideModule("window", [](Engine& e) {
        const auto& request = Window::Requested();
        return request ? std::make_unique<WindowModule>(e, *request) : std::unique_ptr<WindowModule>();
    });
    Engine::ProvideModule("events", [](Engine& e) {
        return Window::Requested() ? std::make_unique<WindowEvents>(e) : std::unique_ptr<WindowEvents>();
    });
}

WindowModule::WindowModule(Engine& engine, WindowOptions options)
    : engine_(engine), options_(std::move(options)) {
    const ScreenState& screen = RenderWorld::Get().screen;
    if (!window_.Open(options_.title, options_.visible, screen.width, screen.height, screen.mode, error_)) {
        Log::Error("[Window] No window: {}", error_);
        return;
    }
    renderer_ = std::make_unique<gl::GlRenderer>();
    if (!renderer_->Init(error_)) {
        Log::Error("[Window] No renderer: {}", error_);
        renderer_.reset();
        return;
    }
    painter_ = std::make_unique<UiPainter>(*renderer_);
    video_ = std::make_unique<VideoFrames>(*renderer_);
    input_ = std::make_unique<SdlInput>();
    if (options_.visible)
        audio_ = std::make_unique<AudioOutput>();
    open_ = true;
    OfferDisplayModes();
    FollowScreen();
    Log::Info("[Window] {} {}x{}, OpenGL {}", options_.visible ? "Window" : "Off-screen frame", screen.width,
              screen.height, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

void WindowModule::OfferDisplayModes() {
    DesktopRect whole, usable;
    int refreshRate = 0;
    if (!window_.DisplayArea(whole, usable, refreshRate))
        return;
    ScreenState& screen = RenderWorld::Get().screen;
    // The option pages offer what this display can show, and the game's first start picks the
    // largest of them.
    screen.resolutions = WindowFit::Modes(screen.resolutions, whole.width, whole.height, refreshRate);
    Display& main = screen.displays.front();
    main.systemWidth = whole.width;
    main.systemHeight = whole.height;
}

void WindowModule::FollowScreen() {
    ScreenState& screen = RenderWorld::Get().screen;
    // What the screen holds other than what the window last wrote there was asked for by the game.
    if (screen.width != shown_.width || screen.height != shown_.height || screen.mode != shownMode_)
        window_.Fit(screen.width, screen.height, screen.mode);
    // The screen is the window's drawable, so canvases lay out, cameras frame and the frame is
    // drawn at the size seen, and pointer positions map to it (the window may also have been
    // resized by the player, or moved to a display of other density).
    int width = 0, height = 0;
    window_.DrawableSize(width, height);
    if (width > 0 && height > 0) {
        screen.width = width;
        screen.height = height;
        Display& main = screen.displays.front();
        main.renderingWidth = width;
        main.renderingHeight = height;
    }
    shown_ = DesktopRect{0, 0, screen.width, screen.height};
    shownMode_ = screen.mode;
    // A script written against the headless screen clicks the same controls in this one.
    if (auto* input = engine_.GetModule<InputModule>())
        input->State().SetPointerLayout(PointerLayout::For(screen.width, screen.height));
}

WindowModule::~WindowModule() {
    // GL objects go before the context the window owns.
    video_.reset();
    painter_.reset();
    renderer_.reset();
}

WindowModule* WindowModule::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetModule<WindowModule>() : nullptr;
}

void WindowModule::PumpEvents() {
    if (!open_)
        return;
    const ScreenState& screen = RenderWorld::Get().screen;
    if (auto* input = engine_.GetModule<InputModule>())
        input_->Pump(*input, window_, screen.width, screen.height);
    // After the events, so a resize among them shapes this frame.
    FollowScreen();
}

void WindowEvents::PollInput() {
    if (auto* window = engine_.GetModule<WindowModule>())
        window->PumpEvents();
}

void WindowModule::DrawFrame() {
    RenderWorld& world = RenderWorld::Get();
    gl::GlPassTimes::Start();
    // A shown window at the screen's size is drawn into as it is; otherwise (off screen, or a
    // resize between) the frame is drawn apart and scaled into the window by Present.
    int shownWidth = 0, shownHeight = 0;
    if (window_.visible())
        window_.DrawableSize(shownWidth, shownHeight);
    renderer_->BeginFrame(world.screen.width, world.screen.height,
                          shownWidth == world.screen.width && shownHeight == world.screen.height);
    UiModule* ui = UiModule::Current();
    // Under a menu's backdrop or a fade at its darkest the cameras' picture is not seen.
    const bool hidden = ui && painter_->CoversScreen(*ui, static_cast<float>(world.screen.width),
                                                     static_cast<float>(world.screen.height));
    renderer_->DrawScene(world, hidden);
    gl::GlPassTimes::Mark("k stretch");
    video_->Draw();
    gl::GlPassTimes::Mark("l movie");
    if (ui)
        painter_->Draw(*ui, engine_.GetModule<GuiModule>());
    renderer_->EndFrame();
    gl::GlPassTimes::Mark("m canvases");
}

void WindowModule::Render() {
    if (!open_)
        return;
    const bool wanted = !options_.screenshotPath.empty() && !screenshotTaken_ &&
                        engine_.Clock().frameCount == options_.screenshotFrame;
    // Off screen nobody sees the frames between: only the one asked for is drawn, and the one
    // before it, so that motion blur has the cameras' last view.
    const bool before = !options_.screenshotPath.empty() && !screenshotTaken_ &&
                        engine_.Clock().frameCount + 1 == options_.screenshotFrame;
    if (!window_.visible() && !wanted && !before)
        return;
    const auto drawStart = FramePacer::Clock::now();
    ApplyCursor();
    DrawFrame();
    ++frames_;
    if (wanted) {
        // The frame just drawn is still in the frame buffer: read it as it is.
        PngImage image;
        std::string why;
        if (renderer_->ReadPixels(image.rgba, image.width, image.height) &&
            PngFile::Write(options_.screenshotPath, image, why)) {
            screenshotTaken_ = true;
            Log::Info("[Window] Screenshot of frame {} written to '{}'", options_.screenshotFrame,
                      options_.screenshotPath);
        } else {
            Log::Error("[Window] Screenshot '{}': {}", options_.screenshotPath, why);
        }
    }
    if (window_.visible()) {
        int w = 0, h = 0;
        window_.DrawableSize(w, h);
        renderer_->Present(w, h);
        gl::GlPassTimes::Mark("n present");
        window_.Swap();
        gl::GlPassTimes::Mark("o swap");
        const int sceneWidth = renderer_->Scene().sceneWidth();
        const double pictureShare = static_cast<double>(sceneWidth) / std::max(renderer_->frameWidth(), 1);
        gl::GlPassTimes::EndFrame(pictureShare);
        const auto drawEnd = FramePacer::Clock::now();
        if (audio_)
            if (const AudioMixer* mixer = engine_.GetModule<AudioMixer>())
                audio_->Play(*mixer, engine_.Clock().unscaledDeltaTime);
        Pace();
        FollowSceneStats();
        stats_.Add(drawStart, drawEnd, FramePacer::Clock::now(), pictureShare);
    }
}

// Longer than any frame a slow renderer draws, shorter than a scene's load.
constexpr double kLoadingFrame = 1.0;

void FrameStats::Add(FramePacer::Clock::time_point drawStart, FramePacer::Clock::time_point drawEnd,
                     FramePacer::Clock::time_point end, double scale) {
    if (started_) {
        const double wall = std::chrono::duration<double>(end - lastEnd_).count();
        // A frame that loaded a scene (seconds long) is not a frame the player plays.
        if (wall <= kLoadingFrame) {
            ++frames;
            wallSeconds += wall;
            gameSeconds += std::chrono::duration<double>(drawStart - lastEnd_).count();
            drawSeconds += std::chrono::duration<double>(drawEnd - drawStart).count();
            if (scale > 0.0) {
                ++sceneFrames;
                sceneScale += scale;
            }
        }
    }
    started_ = true;
    lastEnd_ = end;
}

void WindowModule::FollowSceneStats() {
    // Each scene's speed is told apart (a menu draws less than a region): when the active scene
    // changes, the last one's figures are logged and counting starts again.
    const Scene* active = SceneManager::GetActiveScene();
    const int handle = active ? active->handle() : -1;
    if (handle == statsScene_)
        return;
    LogStats();
    stats_ = FrameStats{};
    statsScene_ = handle;
    statsSceneName_ = active ? active->name() : std::string();
}

void WindowModule::LogStats() const {
    if (stats_.frames == 0)
        return;
    const double n = static_cast<double>(stats_.frames);
    const ScreenState& screen = RenderWorld::Get().screen;
    // The 3D picture's scale is told where cameras drew one (a menu's backdrop hides theirs).
    const std::string scale = stats_.sceneFrames > 0
                                  ? fmt::format(", the 3D picture at {:.2f} of the screen in {} of them",
                                                stats_.sceneScale / stats_.sceneFrames, stats_.sceneFrames)
                                  : std::string();
    Log::Info(
        "[Window] '{}': {} frames at {}x{}: {:.1f} frames a second (aim 60), the game's own time {:.2f} ms "
        "a frame (aim 2), drawing {:.2f} ms{}",
        statsSceneName_, stats_.frames, screen.width, screen.height, n / stats_.wallSeconds,
        1000.0 * stats_.gameSeconds / n, 1000.0 * stats_.drawSeconds / n, scale);
}

bool WindowModule::SaveScreenshot(const std::string& path) {
    if (!open_) {
        Log::Error("[Window] Screenshot '{}': there is no window ({})", path, error_);
        return false;
    }
    DrawFrame();
    PngImage image;
    std::string why = "the frame could not be read";
    if (!renderer_->ReadPixels(image.rgba, image.width, image.height) || !PngFile::Write(path, image, why)) {
        Log::Error("[Window] Screenshot '{}': {}", path, why);
        return false;
    }
    screenshotTaken_ = true;
    Log::Info("[Window] Screenshot of frame {} written to '{}'", engine_.Clock().frameCount, path);
    return true;
}

void WindowModule::ApplyCursor() {
    if (!window_.visible())
        return;
    auto* cursor = engine_.GetModule<CursorModule>();
    if (!cursor)
        return;
    if (cursor->visible != cursorVisible_) {
        cursorVisible_ = cursor->visible;
        SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
    }
    const int lock = static_cast<int>(cursor->lockState);
    if (lock != cursorLock_) {
        cursorLock_ = lock;
        SDL_SetRelativeMouseMode(cursor->lockState == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowGrab(window_.Handle(),
                          cursor->lockState == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    }
    if (cursor->setCount != cursorSet_) {
        cursorSet_ = cursor->setCount;
        pointer_.Show(cursor->texture, cursor->hotspot);
    }
}

void WindowModule::Pace() {
    const QualityState& quality = RenderWorld::Get().quality;
    const int interval = quality.current.vSyncCount > 0 ? 1 : 0;
    if (interval != swapInterval_) {
        swapInterval_ = interval;
        window_.SetSwapInterval(interval);
    }
    // A frame rate the game asks for is kept by waiting; otherwise the swap's vertical sync (when
    // on) paces the frames, or nothing does.
    pacer_.Wait(quality.targetFrameRate > 0 ? 1.0 / quality.targetFrameRate : 0.0);
    // The next frame steps the game clock by the wall time this one took.
    const FrameTime time = pacer_.Measure(FramePacer::Clock::now(), engine_.Config().frameStep);
    engine_.Clock().frameStep = time.step;
    engine_.AddRealTime(time.beyond);
}

} // namespace engine
