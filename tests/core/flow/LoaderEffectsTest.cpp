// What a region load leaves behind besides the scene: the loading screen's title image, logo and
// camera mask, the sky, the HUD mode, the cinematic flag, the graphics optimisation and the music,
// per progression (the Introduction, two regions and the credits).

#include "tests/core/flow/FlowFixture.h"

#include "abilities/atmosphere/WindFXManager.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "core/flow/LoadingManager.h"
#include "core/options/GraphicsOptions.h"
#include "core/sound/MusicManager.h"
#include "core/sound/SubtitleManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace brisal::test {
namespace {

struct LoaderCase {
    ProgressionState progression;
    bool logoShown;      // hidden for the Introduction and the credits
    bool hideCharacters; // the loading camera takes the mask that hides Reduze and Rovuza
    bool normalHud;      // regions 3 to 8 return the HUD to normal
    bool creditsMusic;   // the credits fade the music out
};

class LoaderEffectsTest : public FlowTest, public ::testing::WithParamInterface<LoaderCase> {
protected:
    static constexpr int kMainCameraMask = 0x0F0F;

    void SetUp() override {
        FlowTest::SetUp();
        // The flow data set with a credits scene added to its build.
        const std::filesystem::path source = brisal::test::FixtureFolder("flow");
        const std::filesystem::path data = dataFolder_.Path() / "flow";
        std::filesystem::copy(source, data, std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(data / "scenes" / "3. Meadows.json", data / "scenes" / "5. Credits.json");
        std::ofstream(data / "build.json")
            << R"({"scenes": ["scenes/0. Loading.json", "scenes/1. MainMenu.json",
                              "scenes/2. Introduction.json", "scenes/3. Meadows.json",
                              "scenes/4. PinkHills.json", "scenes/5. Credits.json"]})";
        engine::EngineConfig config;
        config.dataPath = data.string();
        MakeEngine(config);
    }

    /// The managers the loader talks to, added to the root the fixture's prefab builds.
    void CompleteTheRoot(GameManager& gm) {
        engine::GameObject* root = gm.gameObject();
        auto* hud = root->AddComponent<GameUIController>();
        root->AddComponent<UIManager>()->GameUIController = hud;
        root->AddComponent<SubtitleManager>()->IsCinematicEnabled = true;
        // The main menu asks for the music when it builds the root; the loader waits for it.
        root->AddComponent<MusicManager>()->OnLoadNewLevelMusic();
        root->AddComponent<GraphicsOptions>();
        for (int i = 0; i <= static_cast<int>(ProgressionState::Credits); ++i)
            gm.AllSkyboxes.push_back(std::make_shared<engine::Material>());
        CharactersManager::Instance->MainCamera->cullingMask = kMainCameraMask;
        // Marks the completion must change.
        engine::RenderSettings::SetFog(true);
        engine::QualitySettings::SetMaxQueuedFrames(1);
    }

    /// What the loading screen showed, read while it was up.
    struct LoadingScreen {
        bool seen = false;
        std::shared_ptr<engine::Sprite> title;
        bool logoShown = true;
        int cameraMask = 0;
    };

    /// Runs until play begins; fills the loading manager's images when the loading scene appears
    /// (before its first frame) and notes what it shows.
    LoadingScreen RunThroughTheLoad() {
        LoadingScreen screen;
        engine::Ref<LoadingManager> loading;
        bool done = RunFor(40, [&] {
            if (!loading && !screen.seen) {
                if (auto* found = engine::FindObjectOfType<LoadingManager>()) {
                    loading = found;
                    screen.seen = true;
                    for (int i = 0; i < 8; ++i)
                        titles_.push_back(engine::Sprite::Create(nullptr));
                    found->TitleScreens = titles_;
                    engine::GameObject* title = engine::GameObject::Create("Title");
                    title->transform()->SetParent(found->transform());
                    found->TitleScreenImage = title->AddComponent<engine::Image>();
                    engine::GameObject* logo = engine::GameObject::Create("Logo");
                    logo->transform()->SetParent(found->transform());
                    found->LogoImage = logo->AddComponent<engine::Image>();
                }
            }
            if (loading) {
                screen.title = loading->TitleScreenImage->sprite;
                screen.logoShown = loading->LogoImage->gameObject()->activeSelf();
                screen.cameraMask = loading->ThisCamera->cullingMask;
            }
            return GameManager::Instance->CurrentGameState == GameState::IsGame;
        });
        EXPECT_TRUE(done) << "play never began";
        return screen;
    }

    TempFolder dataFolder_;
    std::vector<std::shared_ptr<engine::Sprite>> titles_;
};

TEST_P(LoaderEffectsTest, TheLoadLeavesTheProgressionsScreenSkyHudAndMusic) {
    const LoaderCase& c = GetParam();
    const int progression = static_cast<int>(c.progression);
    if (c.progression != ProgressionState::Introduction) {
        Save("CurrentGameState", progression);
        Save("FinishedIntroVideo", true);
    }
    GameManager& gm = Boot(); // a first start goes straight into the Introduction
    CompleteTheRoot(gm);
    if (c.progression != ProgressionState::Introduction) {
        Frames(12);
        gm.CurrentGameState = GameState::IsMainMenu;
        Menu().OnGotoGame();
    }
    LoadingScreen screen = RunThroughTheLoad();

    ASSERT_TRUE(screen.seen);
    EXPECT_EQ(gm.CurrentProgressionState, c.progression);
    EXPECT_EQ(screen.title, titles_[static_cast<size_t>(progression - 2)]) << "title image progression − 2";
    EXPECT_EQ(screen.logoShown, c.logoShown);
    EXPECT_EQ(screen.cameraMask,
              c.hideCharacters ? CharactersManager::Instance->CameraHideReduzeRovuza : kMainCameraMask);
    EXPECT_EQ(engine::RenderSettings::skybox(), gm.AllSkyboxes[static_cast<size_t>(progression)]);
    EXPECT_EQ(!UIManager::Instance->GameUIController->ForceHideUI, c.normalHud);
    EXPECT_FALSE(SubtitleManager::Instance->IsCinematicEnabled) << "cleared when the load completes";
    EXPECT_FALSE(engine::RenderSettings::fog()) << "optimised before play";
    EXPECT_EQ(engine::QualitySettings::maxQueuedFrames(), 3);
    EXPECT_EQ(MusicManager::Instance->fadeAudioSpeed == 2.0f, c.creditsMusic);
    // Progression − 2, also past the last named look: the credits' 7 reaches the wind manager.
    ASSERT_TRUE(WindFXManager::Instance);
    EXPECT_EQ(static_cast<int>(WindFXManager::Instance->WindType), progression - 2);
}

INSTANTIATE_TEST_SUITE_P(Progressions, LoaderEffectsTest,
                         ::testing::Values(LoaderCase{ProgressionState::Introduction, false, true, false,
                                                      false},
                                           LoaderCase{ProgressionState::Meadows, true, false, true, false},
                                           LoaderCase{ProgressionState::PinkHills, true, false, true, false},
                                           LoaderCase{ProgressionState::Credits, false, true, false, true}),
                         [](const ::testing::TestParamInfo<LoaderCase>& param) {
                             return engine::EnumName(param.param.progression);
                         });

} // namespace
} // namespace brisal::test
