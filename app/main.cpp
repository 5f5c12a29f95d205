// brisal: plays the game, headless by default or in a window (--window). Loads the first scene of
// the build list and runs frames in the engine's documented order until the frame or time budget
// ends, the game quits (closing the window is a quit) or a stop signal comes; then the save
// stores write what they hold and the program ends. --screenshot writes the picture of a frame.
// --bake-navmesh loads one scene as a first load of it does and writes its navigation mesh.
// --cook-data writes the cooked form of the data folder's JSON files.
// --flow plays a flow's runs in turn and checks what they show.

#include "app/CommandLine.h"
#include "app/Flow.h"
#include "app/FlowRunner.h"
#include "app/GameRun.h"
#include "app/GameTypes.h"
#include "app/StopSignals.h"
#include "app/WindowModuleName.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/CookedData.h"
#include "engine/window/Window.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

std::string DataDir(const brisal::CommandLine& cl) {
    if (!cl.dataDir.empty())
        return cl.dataDir;
    return std::filesystem::exists("data/build.json") ? "data" : BRISAL_DEFAULT_DATA;
}

// A flow starts from the stores it writes itself: a folder it is given must hold nothing else.
bool FreshFolder(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return !error;
    return std::filesystem::is_directory(path, error) && std::filesystem::is_empty(path, error);
}

// The picture and the type report are written when the run ends: a pipe, a device or a folder at
// their name (a pipe without a reader would hold the program there) is refused before the first
// frame instead.
bool NoPlaceForAFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

int CookData(const std::string& dataDir) {
    std::string why;
    std::size_t written = 0;
    if (!engine::CookedData::WriteAll(dataDir, why, written)) {
        engine::Log::Error("[brisal] Cooking '{}' failed: {}", dataDir, why);
        return 1;
    }
    engine::Log::Info("[brisal] Cooked the data of '{}': {} files written", dataDir, written);
    return 0;
}

int PlayFlow(const brisal::CommandLine& cl) {
    brisal::Flow flow = brisal::Flow::Load(cl.flowFile);
    brisal::FlowOptions options;
    options.dataDir = DataDir(cl);
    options.scriptsDir = options.dataDir + "/scripts";
    options.saveDir = cl.saveDir;
    options.logLevel = cl.logLevel;
    options.seed = cl.seed;
    options.reportTypesPath = cl.reportTypesPath;
    brisal::FlowRunner runner(flow, options);
    const bool passed = runner.Play();
    std::fprintf(passed ? stdout : stderr, "%s\n", runner.Summary().c_str());
    return passed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    brisal::CommandLine cl = brisal::CommandLine::Parse(argc, argv);
    if (cl.help) {
        std::fputs(brisal::CommandLine::Usage(), stdout);
        return 0;
    }
    engine::LogLevel level;
    if (!engine::Log::ParseLevel(cl.logLevel, level))
        cl.errors.push_back("unknown log level '" + cl.logLevel + "' (debug, info, warning, error or none)");
    engine::RuntimePlatform platform;
    if (!cl.platform.empty() && !engine::ParsePlatform(cl.platform, platform))
        cl.errors.push_back("unknown platform '" + cl.platform + "'");
    if (!cl.screenshotPath.empty() && NoPlaceForAFile(cl.screenshotPath))
        cl.errors.push_back("--screenshot '" + cl.screenshotPath + "': it is not a regular file");
    if (!cl.reportTypesPath.empty() && NoPlaceForAFile(cl.reportTypesPath))
        cl.errors.push_back("--report-types '" + cl.reportTypesPath + "': it is not a regular file");
    // The window's libraries are loaded only for a run that shows or takes a picture.
    if (std::string why;
        (cl.window || !cl.screenshotPath.empty()) && !engine::Window::Load(brisal::WindowModule(), why))
        cl.errors.push_back("--window and --screenshot are not available: " + why);
    if (!cl.flowFile.empty() && !cl.saveDir.empty() && !FreshFolder(cl.saveDir))
        cl.errors.push_back("--save-dir '" + cl.saveDir +
                            "' is not an empty folder: a flow starts from a fresh one");
    if (!cl.errors.empty()) {
        for (auto& e : cl.errors)
            std::fprintf(stderr, "brisal: %s\n", e.c_str());
        std::fputs(brisal::CommandLine::Usage(), stderr);
        return 2;
    }
    brisal::StopSignals stopSignals; // from before the first save file is written
    // A report left by an earlier run goes first: a run that ends before it writes leaves none,
    // never one that reads as this run's.
    if (std::error_code ignored; !cl.reportTypesPath.empty())
        std::filesystem::remove(cl.reportTypesPath, ignored);
    if (!cl.flowFile.empty())
        return PlayFlow(cl);
    if (cl.cookData)
        return CookData(DataDir(cl));
    if (cl.dataDir.empty())
        cl.dataDir = DataDir(cl);
    return brisal::GameRun(cl).Play();
}
