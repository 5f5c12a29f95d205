#pragma once
// The game as brisal runs it, for the benchmarks that measure a region's frame: an engine with the
// game's data and a fresh save folder, continued from a save into "3. Meadows" through the main
// menu, with the region's fades and prompts settled.

#include "core/flow/GameManager.h"
#include "core/menus/MenuController.h"
#include "core/save/Serializer.h"
#include "core/save/SerializerAPI.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

namespace bench {

/// The game's data folder: beside the sources, found from the program's own place.
inline std::string DataDir() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
    for (; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (std::filesystem::exists(dir / "data" / "build.json"))
            return (dir / "data").string();
    return "data";
}

/// Saves go to a fresh folder, removed at exit. Declare it before the engine: the engine goes
/// first, then the stores end as a quit ends them (their last writes made, their writer threads
/// joined), so no writer is left writing into a removed folder or running past the program's end.
class SaveFolder {
public:
    SaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brisal-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
    }
    ~SaveFolder() {
        brisal::SerializerAPI::ShutdownAll();
        engine::Engine::ResetProcessState();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

/// An engine with the game's data, as brisal makes it.
inline std::unique_ptr<engine::Engine> MakeEngine(const SaveFolder& saves) {
    std::string data = DataDir();
    engine::Platform::SetDataPath(data);
    engine::Platform::SetPersistentDataPath(saves.Path());
    engine::EngineConfig config;
    config.dataPath = data;
    return std::make_unique<engine::Engine>(config);
}

/// Continues a saved game into the region of build index `sceneIndex`, whose scene is named
/// `sceneName`, and lets it settle; answers what went wrong, or an empty text once play runs there.
inline std::string EnterRegion(engine::Engine& engine, int sceneIndex, const std::string& sceneName) {
    brisal::Serializer::OnSave("CurrentGameState", sceneIndex);
    brisal::Serializer::OnSave("FinishedIntroVideo", true);
    engine::SceneManager::LoadScene(0);
    using brisal::GameManager;
    if (!engine.RunUntil([] { return GameManager::Instance && GameManager::Instance->isActiveAndEnabled(); },
                         600))
        return "no GameManager came up";
    engine.RunFrames(14);
    GameManager& gm = *GameManager::Instance;
    if (!gm.ThisMenuController)
        return "no menu controller";
    gm.CurrentGameState = brisal::GameState::IsMainMenu;
    gm.ThisMenuController->OnGotoGame();
    if (!engine.RunUntil([&] { return gm.CurrentGameState == brisal::GameState::IsGame; }, 1800))
        return "the game did not reach play";
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene || scene->name() != sceneName)
        return "play began outside " + sceneName;
    engine.RunFrames(300); // the region's fades and prompts have settled
    return {};
}

/// The first region, as a player continuing a save at its start meets it.
inline std::string EnterMeadows(engine::Engine& engine) {
    return EnterRegion(engine, 3, "3. Meadows");
}

} // namespace bench
