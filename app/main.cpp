// brisal: plays the game, headless by default or in a window (--window). Loads the first scene of
// the build list and runs frames in the engine's documented order until the frame or time budget
// ends, the game quits (closing the window is a quit) or a stop signal comes; then the save
// stores write what they hold and the program ends. --screenshot writes the picture of a frame.
// --bake-navmesh loads one scene as a first load of it does and writes its navigation mesh.

#include "app/CommandLine.h"
#include "app/StopSignals.h"
#include "core/save/SerializerAPI.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#ifdef BRISAL_HAS_WINDOW
#include "engine/window/Window.h"
#include "engine/window/WindowModule.h"
#endif

#include <filesystem>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>

using namespace engine;

namespace {
std::string DefaultDataDir() {
    if (std::filesystem::exists("data/build.json"))
        return "data";
    return BRISAL_DEFAULT_DATA;
}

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

// Writes what the save stores have not written yet and joins their writer threads when main ends,
// however it ends. Made before the engine, it runs after the engine's own shutdown, so saves made
// while the scenes unload are written too.
class SaveStoresAtExit {
public:
    SaveStoresAtExit() = default;
    ~SaveStoresAtExit() { brisal::SerializerAPI::ShutdownAll(); }
    SaveStoresAtExit(const SaveStoresAtExit&) = delete;
    SaveStoresAtExit& operator=(const SaveStoresAtExit&) = delete;
};
} // namespace

int main(int argc, char** argv) {
    brisal::CommandLine cl = brisal::CommandLine::Parse(argc, argv);
    if (cl.help) {
        std::fputs(brisal::CommandLine::Usage(), stdout);
        return 0;
    }
    LogLevel level;
    if (!Log::ParseLevel(cl.logLevel, level))
        cl.errors.push_back("unknown log level '" + cl.logLevel + "'");
    RuntimePlatform platform = Platform::platform();
    if (!cl.platform.empty() && !ParsePlatform(cl.platform, platform))
        cl.errors.push_back("unknown platform '" + cl.platform + "'");
#ifndef BRISAL_HAS_WINDOW
    if (cl.window || !cl.screenshotPath.empty())
        cl.errors.push_back("this brisal was built without the window (SDL2, OpenGL): --window and "
                            "--screenshot are not available");
#endif
    if (!cl.errors.empty()) {
        for (auto& e : cl.errors)
            std::fprintf(stderr, "brisal: %s\n", e.c_str());
        std::fputs(brisal::CommandLine::Usage(), stderr);
        return 2;
    }
    Log::SetPrintLevel(level);
    Platform::SetProductName("brisal");
    Platform::SetPlatform(platform);
    std::string dataDir = cl.dataDir.empty() ? DefaultDataDir() : cl.dataDir;
    Platform::SetDataPath(dataDir);
    if (!cl.saveDir.empty())
        Platform::SetPersistentDataPath(cl.saveDir);

    InputScript script;
    if (!cl.inputFile.empty())
        script = InputScript::Load(cl.inputFile);

    brisal::StopSignals stopSignals; // from before the first save file is written
    SaveStoresAtExit saveStores;
#ifdef BRISAL_HAS_WINDOW
    if (cl.window || !cl.screenshotPath.empty()) {
        WindowOptions options;
        options.visible = cl.window;
        options.screenshotPath = cl.screenshotPath;
        options.screenshotFrame = cl.screenshotFrame;
        Window::Request(options);
    }
#endif
    EngineConfig config;
    config.dataPath = dataDir;
    config.seed = cl.seed;
    Engine engine(config);
    Log::Info(fmt::format("[brisal] Platform {}, data '{}', saves '{}', seed {}", ToString(platform), dataDir,
                          Platform::persistentDataPath(), cl.seed));
#ifdef BRISAL_HAS_WINDOW
    WindowModule* window = engine.GetModule<WindowModule>();
    if (window && !window->isOpen())
        return 1; // the reason is logged
#endif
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
        if (int signal = brisal::StopSignals::Received(); signal != 0) {
            Log::Info(fmt::format("[brisal] Stopping on {}", brisal::StopSignals::Name(signal)));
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
#ifdef BRISAL_HAS_WINDOW
    if (window && !cl.screenshotPath.empty() && !window->screenshotTaken()) {
        if (cl.screenshotFrame > 0)
            Log::Warning(fmt::format("[brisal] The run ended before frame {}; the screenshot shows frame {}",
                                     cl.screenshotFrame, engine.Clock().frameCount));
        window->SaveScreenshot(cl.screenshotPath);
    }
#endif
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double gameSeconds = engine.Clock().unscaledTime;
    Log::Info(fmt::format("[brisal] Ran {} frames ({:.2f} s) in {:.2f} s of wall time: {:.1f} game seconds "
                          "per wall second",
                          engine.Clock().frameCount, gameSeconds, wallSeconds,
                          wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0));
    if (!cl.inputFile.empty())
        Log::Info(fmt::format("[brisal] Input script '{}': {} events fed, {} not yet due, {} lines skipped",
                              cl.inputFile, fed, script.PendingCount(), script.ErrorCount()));
    return 0;
}
