// brisal: plays the game headless. Loads the first scene of the build list and runs frames in
// the engine's documented order until the frame or time budget ends or the game quits.

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <fmt/format.h>

#include <cstdio>

using namespace engine;

namespace {
std::string DefaultDataDir() {
    if (std::filesystem::exists("data/build.json"))
        return "data";
    return BRISAL_DEFAULT_DATA;
}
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

    EngineConfig config;
    config.dataPath = dataDir;
    config.seed = cl.seed;
    Engine engine(config);
    Log::Info(fmt::format("[brisal] Platform {}, data '{}', saves '{}', seed {}", ToString(platform), dataDir,
                          Platform::persistentDataPath(), cl.seed));
    if (engine.Scenes().Build().Count() == 0) {
        Log::Error("[brisal] The build list in '" + dataDir + "' has no scenes");
        return 1;
    }
    SceneManager::LoadScene(0);
    InputModule& input = InputModule::Current();

    int frames = cl.frames >= 0 ? cl.frames : (cl.seconds >= 0 ? -1 : 600);
    bool quit = false;
    int fed = 0; // script events handed to the input layer (or quit), for the closing summary
    while (!quit) {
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
        quit = quit || Platform::quitRequested();
    }
    Log::Info(fmt::format("[brisal] Ran {} frames ({:.2f} s)", engine.Clock().frameCount,
                          engine.Clock().unscaledTime));
    if (!cl.inputFile.empty())
        Log::Info(fmt::format("[brisal] Input script '{}': {} events fed, {} not yet due, {} lines skipped",
                              cl.inputFile, fed, script.PendingCount(), script.ErrorCount()));
    return 0;
}
