// The timings of the region load: the loading screen stays at least 1 s (and until 90 %), play
// waits 3 s more and for the music (not the 3 s for the Introduction), and nothing starts while a
// store writes.

#include "tests/core/flow/FlowFixture.h"

#include "core/sound/MusicManager.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace brisal::test {
namespace {

/// Game times of the marks of one region load.
struct LoadMarks {
    float loadStart = -1; // the region load began (LoadNextScene)
    float ninety = -1;    // 90 % and the minimum time reached
    float clear = -1;     // the loading screen fully shown
    float black = -1;     // the completion routine fades to black
    float activate = -1;  // the region may activate
    float game = -1;      // play begins
};

class LoadSequenceTest : public FlowTest {
protected:
    /// Runs frames until play begins, noting when each mark is first reached.
    LoadMarks Watch(const std::function<void(float)>& eachFrame = {}) {
        LoadMarks m;
        GameManager& gm = *GameManager::Instance;
        RunFor(40, [&] {
            float t = Now();
            if (eachFrame)
                eachFrame(t);
            if (m.loadStart < 0 && gm.aSyncLoading)
                m.loadStart = t;
            if (m.loadStart >= 0 && m.ninety < 0 && !gm.isLoading)
                m.ninety = t;
            if (m.loadStart >= 0 && m.clear < 0 && Fade().thisCanvasGroup->alpha() <= 0.0f)
                m.clear = t;
            if (m.ninety >= 0 && m.black < 0 && Fade().isEnabled)
                m.black = t;
            if (m.activate < 0 && gm.aSyncLoading && gm.aSyncLoading->allowSceneActivation())
                m.activate = t;
            if (gm.CurrentGameState == GameState::IsGame)
                m.game = t;
            return m.game >= 0;
        });
        return m;
    }
    static constexpr float kFrame = 1.0f / 60.0f;
};

TEST_F(LoadSequenceTest, ARegionShowsTheLoadingScreenOneSecondThenWaitsThreeMore) {
    Save("CurrentGameState", 3);
    Save("FinishedIntroVideo", true);
    GameManager& gm = Boot();
    Frames(12);
    gm.OnLoadCurrentLevel(false);
    LoadMarks m = Watch();
    ASSERT_GE(m.game, 0.0f);
    // The scene is at 90 % within frames; the loading screen still stays 1 s.
    EXPECT_GE(m.ninety - m.loadStart, 1.0f - 1e-4f);
    EXPECT_LT(m.ninety - m.loadStart, 1.0f + 3 * kFrame);
    // From the fully shown loading screen: 3 s, then 0.5 s, then the 2 s fade to black.
    ASSERT_GE(m.clear, m.ninety - 1.0f);
    EXPECT_GE(m.black - m.clear, 3.5f - 1e-4f);
    EXPECT_LT(m.black - m.clear, 3.5f + 4 * kFrame);
    EXPECT_GE(m.activate - m.black, gm.fadeTime - 1e-4f);
    EXPECT_LT(m.activate - m.black, gm.fadeTime + 2 * kFrame);
    // Then the activation, the unload, a few frames and 0.5 s.
    EXPECT_GE(m.game - m.activate, 0.5f);
    EXPECT_LT(m.game - m.activate, 1.0f);
    EXPECT_EQ(ActiveScene(), "3. Meadows");
}

TEST_F(LoadSequenceTest, TheIntroductionSkipsTheThreeSecondsButWaitsForTheMusic) {
    GameManager& gm = Boot(); // a first start loads the Introduction at once
    // A music manager whose region music is still loading.
    engine::GameObject* musicObject = engine::GameObject::Create("Music");
    engine::DontDestroyOnLoad(musicObject);
    auto* music = musicObject->AddComponent<MusicManager>();
    Frames(1);
    music->IsLoaded = false;

    float released = -1;
    float clearAt = -1;
    LoadMarks m = Watch([&](float t) {
        // The music becomes ready 1.5 s after the loading screen is fully shown.
        if (released < 0 && Fade().thisCanvasGroup->alpha() <= 0.0f && gm.aSyncLoading && !gm.isLoading) {
            if (clearAt < 0)
                clearAt = t;
            if (t - clearAt >= 1.5f) {
                music->IsLoaded = true;
                released = t;
            }
        }
    });
    ASSERT_GE(m.game, 0.0f);
    ASSERT_GE(released, 0.0f);
    EXPECT_LT(released - m.clear, 3.0f); // earlier than the 3 s of a region
    EXPECT_GE(m.black - released, 0.5f - 1e-4f);
    EXPECT_LT(m.black - released, 0.5f + 4 * kFrame);
    EXPECT_EQ(ActiveScene(), "2. Introduction");
}

TEST_F(LoadSequenceTest, TheIntroductionWithItsMusicReadyFadesHalfASecondAfterTheScreenShows) {
    Boot();
    LoadMarks m = Watch();
    ASSERT_GE(m.game, 0.0f);
    EXPECT_GE(m.black - m.clear, 0.5f - 1e-4f);
    EXPECT_LT(m.black - m.clear, 0.5f + 4 * kFrame);
}

// A store writes on its writer thread, on a clock of its own: the loader waits the write out on
// this thread, so the load starts only once the write has ended, yet on the same frame as without
// it. (It once waited half a second and then frames: a write slowed by a busy machine moved a
// scripted run's load, and the script's clicks then missed their moments.)
TEST_F(LoadSequenceTest, TheLoaderStartsAfterAStoreWriteOnTheFrameItWouldWithout) {
    brisal::test::TempFolder saves[2];
    auto framesToLoading = [this](const brisal::test::TempFolder& folder, std::chrono::milliseconds write) {
        engine_.reset();
        SerializerAPI::ShutdownAll();
        engine::Engine::ResetProcessState();
        engine::Platform::SetPersistentDataPath(folder.Path().string());
        engine::EngineConfig config;
        config.dataPath = brisal::test::FixtureFolder("flow");
        MakeEngine(config);
        GameManager& gm = Boot();
        EXPECT_TRUE(RunUntilInGame());
        std::atomic<bool> written{false};
        std::jthread writer;
        if (write.count() > 0) {
            // The settings store stands for a write in progress; its own timer is stopped first,
            // so that no real write clears the flag.
            SerializerAPI::ForType(SaveFileType::SETTINGS).WriteLastAndStop();
            SaveFeedback::SetIsSaving(SaveFileType::SETTINGS, true);
            writer = std::jthread([&written, write] {
                std::this_thread::sleep_for(write);
                written = true;
                SaveFeedback::SetIsSaving(SaveFileType::SETTINGS, false);
            });
        }
        const int start = Eng().Clock().frameCount;
        gm.OnLoadNextLevel();
        EXPECT_TRUE(RunFor(5, [] { return engine::SceneManager::GetSceneByName("0. Loading") != nullptr; }));
        EXPECT_TRUE(write.count() == 0 || written) << "the load started while the store wrote";
        return Eng().Clock().frameCount - start;
    };
    const int without = framesToLoading(saves[0], std::chrono::milliseconds(0));
    EXPECT_EQ(framesToLoading(saves[1], std::chrono::milliseconds(700)), without);
    EXPECT_TRUE(RunUntilInGame());
    EXPECT_EQ(ActiveScene(), "3. Meadows");
    // The stores write into the folders of this test: they stop before the folders go.
    engine_.reset();
    SerializerAPI::ShutdownAll();
}

} // namespace
} // namespace brisal::test
