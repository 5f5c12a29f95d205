#include "app/GameRun.h"

#include "app/StopSignals.h"
#include "app/TypeReport.h"
#include "app/WindowModuleName.h"
#include "core/save/SerializerAPI.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/Window.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>

using namespace engine;

namespace brisal {

namespace {
// Loads the scene alone, with the navigation world writing its mesh beside the scene's file
// instead of reading it. A scene without navigation sources leaves no bake.
int BakeNavMesh(Engine& engine, const std::string& scene) {
    NavigationWorld* world = engine.GetModule<NavigationWorld>();
    auto load = SceneManager::LoadSceneAsync(scene);
    if (!world || !load)
        return 1;
    world->SetBakeFolder(engine.Config().dataPath);
    load->immediate = true;
    engine.Step();
    if (!load->isDone() || load->failed) {
        Log::Error("[brisal] The scene '" + scene + "' could not be loaded");
        return 1;
    }
    if (!world->Mesh())
        Log::Info("[brisal] The scene '" + load->scenePath + "' has no navigation mesh to bake");
    return 0;
}

// Writes what the save stores have not written yet and joins their writer threads when the run
// ends, however it ends. Made before the engine, it runs after the engine's own shutdown, so saves
// made while the scenes unload are written too.
class SaveStoresAtExit {
public:
    SaveStoresAtExit() = default;
    ~SaveStoresAtExit() { SerializerAPI::ShutdownAll(); }
    SaveStoresAtExit(const SaveStoresAtExit&) = delete;
    SaveStoresAtExit& operator=(const SaveStoresAtExit&) = delete;
};

// Counts the error lines logged while it lives, from any thread (the save stores' writers too). It
// asks for error lines only, so the debug lines of a run that does not print them cost no formatting.
class ErrorLineCount {
public:
    ErrorLineCount()
        : sink_(Log::AddSink([this](LogLevel, std::string_view) { ++count_; }, LogLevel::Error)) {}
    ~ErrorLineCount() { Log::RemoveSink(sink_); }
    ErrorLineCount(const ErrorLineCount&) = delete;
    ErrorLineCount& operator=(const ErrorLineCount&) = delete;
    int Count() const { return count_; }

private:
    std::atomic<int> count_{0};
    int sink_;
};

// Takes the names of the types that woke when the run ends, however it ends. Made after the
// engine, it goes before it.
class WokeTypesAtEnd {
public:
    WokeTypesAtEnd(Engine& engine, std::vector<std::string>& names) : engine_(engine), names_(names) {}
    ~WokeTypesAtEnd() { names_ = WokeTypeNames(engine_.Life()); }
    WokeTypesAtEnd(const WokeTypesAtEnd&) = delete;
    WokeTypesAtEnd& operator=(const WokeTypesAtEnd&) = delete;

private:
    Engine& engine_;
    std::vector<std::string>& names_;
};
} // namespace

int GameRun::Play() {
    int status = 0;
    {
        ErrorLineCount errors;
        status = PlayFrames();
        errorLines_ = errors.Count();
    }
    if (!options_.reportTypesPath.empty()) {
        const std::set<std::string> types(wokeTypes_.begin(), wokeTypes_.end());
        if (engine::Status written = WriteTypeReport(options_.reportTypesPath, types); !written) {
            std::fprintf(stderr, "brisal: --report-types: %s\n", written.error().message.c_str());
            return status == 0 ? 1 : status;
        }
    }
    if (options_.strict && status == 0 && (malformedInputLines_ > 0 || errorLines_ > 0)) {
        // Printed after the stores' last writes, so it is the run's closing line.
        std::fprintf(stderr, "brisal: strict: %d malformed input-script line(s), %d error line(s)\n",
                     malformedInputLines_, errorLines_);
        return 1;
    }
    return status;
}

int GameRun::PlayFrames() {
    const CommandLine& cl = options_;
    LogLevel level = LogLevel::Info;
    Log::ParseLevel(cl.logLevel, level); // checked by the caller
    RuntimePlatform platform = Platform::platform();
    if (!cl.platform.empty())
        ParsePlatform(cl.platform, platform);
    Log::SetPrintLevel(level);
    Platform::SetProductName("brisal");
    Platform::SetPlatform(platform);
    const std::string& dataDir = cl.dataDir;
    Platform::SetDataPath(dataDir);
    if (!cl.saveDir.empty())
        Platform::SetPersistentDataPath(cl.saveDir);
    // One game at a time on a save folder: two would replace each other's stores under their feet.
    // Held until the stores' last writes are done (it goes after them).
    FolderLock saveFolderLock;
    FileError lockError;
    switch (saveFolderLock.Take(Platform::persistentDataPath(), lockError)) {
    case FolderLock::Outcome::Taken:
        break;
    case FolderLock::Outcome::InUse:
        std::fprintf(
            stderr,
            "brisal: the save folder '%s' is in use by another game; one game at a time plays on it\n",
            Platform::persistentDataPath().c_str());
        return kFolderInUse;
    case FolderLock::Outcome::Failed:
        Log::Warning(
            "[brisal] The save folder could not be locked, so a second game on it would not be refused: {}",
            lockError.message);
        break;
    }

    InputScript script;
    if (!cl.inputFile.empty())
        script = InputScript::Load(cl.inputFile);
    malformedInputLines_ = script.ErrorCount();

    SaveStoresAtExit saveStores;
    if (cl.window || !cl.screenshotPath.empty()) {
        WindowOptions windowOptions;
        windowOptions.visible = cl.window;
        windowOptions.screenshotPath = cl.screenshotPath;
        windowOptions.screenshotFrame = cl.screenshotFrame;
        windowOptions.title = "Brisal";
        windowOptions.module = WindowModule();
        if (!Window::Request(windowOptions))
            return 1; // the reason is logged
    }
    EngineConfig config;
    config.dataPath = dataDir;
    config.seed = cl.seed;
    // A load inside one frame may take minutes: it looks at the stop signals between its steps.
    config.stopRequested = [] { return StopSignals::Received() != 0; };
    Engine engine(config);
    WokeTypesAtEnd wokeTypes(engine, wokeTypes_);
    Log::Info(fmt::format("[brisal] Platform {}, data '{}', saves '{}', seed {}", ToString(platform), dataDir,
                          Platform::persistentDataPath(), cl.seed));
    WindowControl* window = engine.GetModule<WindowControl>();
    if (window && !window->isOpen())
        return 1; // the reason is logged
    if (engine.Scenes().Build().Count() == 0) {
        Log::Error("[brisal] The build list in '" + dataDir + "' has no scenes");
        return 1;
    }
    if (!cl.bakeScene.empty())
        return BakeNavMesh(engine, cl.bakeScene);
    auto firstScene = SceneManager::LoadSceneAsync(0);
    if (firstScene)
        firstScene->immediate = true; // as LoadScene, but the game can tell whether it came
    InputModule& input = InputModule::Current();

    // A window plays until it is closed; a screenshot of a given frame needs no more frames.
    int frames = cl.frames >= 0 ? cl.frames : (cl.seconds >= 0 ? -1 : 600);
    if (cl.frames < 0 && cl.seconds < 0 && cl.window)
        frames = -1;
    if (cl.frames < 0 && cl.seconds < 0 && cl.screenshotFrame > 0)
        frames = cl.screenshotFrame;
    bool quit = false;
    int fed = 0; // script events handed to the input layer (or quit), for the closing summary
    const auto wallStart = std::chrono::steady_clock::now();
    while (!quit) {
        if (int signal = StopSignals::Received(); signal != 0) {
            Log::Info(fmt::format("[brisal] Stopping on {}", StopSignals::Name(signal)));
            // The process ends soon after: the scenes' OnDestroy handlers run (they save), but
            // the objects are not freed one by one, which in a huge scene took over a second.
            engine.EndWithTheProcess();
            break;
        }
        if (frames >= 0 && engine.Clock().frameCount >= frames)
            break;
        if (cl.seconds >= 0 && engine.Clock().unscaledTime >= cl.seconds - 1e-9)
            break;
        // Events due in the coming frame reach the input layer, which applies them at its poll.
        for (const InputEvent& e :
             script.TakeDue(engine.Clock().frameCount + 1, engine.Clock().unscaledTime)) {
            ++fed;
            if (e.device == "quit")
                quit = true;
            else
                input.Queue(e);
        }
        engine.Step();
        if (firstScene && firstScene->isDone()) {
            // Without its first scene the game has nothing to run.
            if (firstScene->failed) {
                Log::Error("[brisal] The first scene '" + firstScene->scenePath + "' could not be loaded");
                return 1;
            }
            firstScene.reset();
        }
        quit = quit || Platform::quitRequested();
    }
    if (window && !cl.screenshotPath.empty() && !window->screenshotTaken()) {
        if (cl.screenshotFrame > 0)
            Log::Warning(fmt::format("[brisal] The run ended before frame {}; the screenshot shows frame {}",
                                     cl.screenshotFrame, engine.Clock().frameCount));
        window->SaveScreenshot(cl.screenshotPath);
    }
    if (window)
        window->LogStats();
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double gameSeconds = engine.Clock().unscaledTime;
    Log::Info(fmt::format("[brisal] Ran {} frames ({:.2f} s) in {:.2f} s of wall time: {:.1f} game seconds "
                          "per wall second",
                          engine.Clock().frameCount, gameSeconds, wallSeconds,
                          wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0));
    if (!cl.inputFile.empty()) {
        // A text the script waited for and never saw is the run's error: the lines below it never
        // played, so what they were written to show did not happen.
        script.ReportUnmetWait();
        const std::string waits = script.Waits().empty()
                                      ? std::string()
                                      : fmt::format(", {} of {} waits met", script.WaitsMet(), script.Waits().size());
        Log::Info(fmt::format("[brisal] Input script '{}': {} events fed, {} not yet due, {} lines skipped{}",
                              cl.inputFile, fed, script.PendingCount(), script.ErrorCount(), waits));
    }
    return 0;
}

} // namespace brisal
