#pragma once
// A fresh engine on the small flow data set (tests/fixtures/flow: the loading scene, the main menu,
// three regions and a persistent root with the flow's managers), saving into a temporary folder.

#include "core/flow/FadeController.h"
#include "core/flow/GameManager.h"
#include "core/menus/MenuController.h"
#include "core/save/SaveFeedback.h"
#include "core/save/Serializer.h"
#include "core/save/SerializerAPI.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/TestPaths.h"

#include <filesystem>
#include <functional>
#include <string>

namespace brisal::test {

class FlowTest : public EngineTest {
protected:
    void SetUp() override {
        engine::Platform::SetPersistentDataPath(folder_.string());
        engine::EngineConfig config;
        config.dataPath = brisal::test::FixtureFolder("flow");
        MakeEngine(config);
    }

    /// Saves into the progress store before the game starts (the root reads the same store).
    static void Save(std::string_view key, int value) { Serializer::OnSave(key, value); }
    static void Save(std::string_view key, bool value) { Serializer::OnSave(key, value); }

    /// Starts the game as the executable does: build scene 0, then frames until the root's manager
    /// has had its first frame.
    GameManager& Boot() {
        engine::SceneManager::LoadScene(0);
        bool up = Eng().RunUntil(
            [] { return GameManager::Instance && GameManager::Instance->isActiveAndEnabled(); }, 600);
        EXPECT_TRUE(up) << "no GameManager came up";
        Frames(2);
        return *GameManager::Instance;
    }

    /// Frames until `done` holds; false after `seconds` of game time.
    bool RunFor(double seconds, const std::function<bool()>& done) {
        return Eng().RunUntil(done, static_cast<int>(seconds * 60.0) + 1);
    }

    /// Frames until play begins in a region.
    bool RunUntilInGame(double seconds = 30.0) {
        return RunFor(seconds, [] {
            return GameManager::Instance && GameManager::Instance->CurrentGameState == GameState::IsGame;
        });
    }

    static float Now() { return engine::Time::time(); }
    static std::string ActiveScene() {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : "";
    }
    static MenuController& Menu() { return *GameManager::Instance->ThisMenuController; }
    static FadeController& Fade() { return *GameManager::Instance->ThisFadeController; }
    static std::string SavedText() { return Serializer::Store().SerializedText(); }

    brisal::test::TempFolder temp_; // removed with the fixture
    std::filesystem::path folder_ = temp_.Path();
};

} // namespace brisal::test
