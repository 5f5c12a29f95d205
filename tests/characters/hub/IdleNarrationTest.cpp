// The idle narration: a random line of the region now and then, never the same twice in a row,
// skipped in cinematics, menus, during subtitles and in escape rooms; pushed back when subtitles end.

#include "tests/characters/hub/HubFixture.h"

#include "core/sound/AudioFileObjectClass.h"

#include "engine/assets/Asset.h"

#include <gtest/gtest.h>

#include <set>

namespace brisal::test {
namespace {

class IdleNarrationTest : public HubTest {
protected:
    // A region the game's data has no lines for, so each test chooses which exist.
    void SetUp() override {
        HubTest::SetUp();
        game_->CurrentProgressionState = ProgressionState::PinkHills;
    }
    /// Narration line `n` of Pink Hills, with a clip named "General<n>" and `subtitles` texts.
    void AddLine(int n, int subtitles = 1) {
        auto asset = std::make_shared<AudioFileObjectClass>();
        asset->AudioClip = engine::AudioClip::Create("General" + std::to_string(n), 2.0);
        for (int i = 0; i < subtitles; ++i)
            asset->SubtitlesMultilingualTextAssets.push_back(std::make_shared<engine::TextAsset>("line"));
        Eng().Assets().Add("GeneralNarration/PinkHills/General" + std::to_string(n), asset);
    }
    /// Makes the next idle turn due at the next frame and runs it; the clip started, or "".
    std::string Turn() {
        audio_->currentAudioClip.reset();
        subtitles_->IsSubtitlesEnabled = false;
        hub_->timer = 0.0f;
        hub_->timerEnd = 0.0f;
        Frames(1);
        return audio_->currentAudioClip ? audio_->currentAudioClip->name() : "";
    }
};

TEST_F(IdleNarrationTest, EachTurnDrawsAnotherLineAndRestartsTheTimer) {
    for (int n = 0; n <= 20; ++n)
        AddLine(n);
    std::string previous;
    std::set<std::string> seen;
    for (int turn = 0; turn < 300; ++turn) {
        const std::string line = Turn();
        ASSERT_FALSE(line.empty()) << "turn " << turn;
        if (turn == 0) {
            EXPECT_NE(line, "General0") << "the first draw never gives line 0";
        }
        ASSERT_NE(line, previous) << "turn " << turn;
        previous = line;
        seen.insert(line);
        ASSERT_GE(hub_->timerEnd, 30.0f);
        ASSERT_LE(hub_->timerEnd, 240.0f);
    }
    EXPECT_EQ(seen.size(), 21u) << "all 21 lines come up";
    EXPECT_TRUE(subtitles_->IsSubtitlesEnabled) << "the subtitles of the line run";
}

TEST_F(IdleNarrationTest, ATurnDueInACinematicAMenuDuringSubtitlesOrInAnEscapeRoomIsLost) {
    for (int n = 0; n <= 20; ++n)
        AddLine(n);
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"cinematic bars", [&](bool on) { subtitles_->IsCinematicEnabled = on; }},
        {"main menu",
         [&](bool on) { game_->CurrentGameState = on ? GameState::IsMainMenu : GameState::IsGame; }},
        {"escape room", [&](bool on) { hub_->InEscapeRoom = on; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(true);
        EXPECT_EQ(Turn(), "");
        EXPECT_GE(hub_->timerEnd, 30.0f) << "the next turn is drawn all the same";
        EXPECT_LT(hub_->timer, 0.1f);
        c.set(false);
    }
    audio_->currentAudioClip.reset();
    subtitles_->IsSubtitlesEnabled = true;
    hub_->timerEnd = 0.0f;
    Frames(1);
    EXPECT_FALSE(audio_->currentAudioClip) << "subtitles showing";
}

TEST_F(IdleNarrationTest, MissingLinesAndLinesWithoutAClipOrSubtitlesAreSkippedWithoutErrors) {
    AddLine(5, /*subtitles*/ 0);
    auto silent = std::make_shared<AudioFileObjectClass>();
    Eng().Assets().Add("GeneralNarration/PinkHills/General6", silent);
    int played = 0;
    for (int turn = 0; turn < 200; ++turn) {
        const std::string line = Turn();
        if (line.empty())
            continue;
        EXPECT_EQ(line, "General5");
        ++played;
    }
    EXPECT_GT(played, 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "narration"), 0);
    // The line without a text for the current language plays its voice, with a warning.
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "has no subtitles for language 0"), played);
    EXPECT_FALSE(subtitles_->IsSubtitlesEnabled);
}

TEST_F(IdleNarrationTest, EndingSubtitlesPushTheNextLineBackOnlyWhenItIsNear) {
    struct Case {
        float timer, timerEnd;
        bool pushed;
    };
    for (const Case& c :
         {Case{100, 120, true}, Case{0, 29.5f, true}, Case{10, 45, false}, Case{0, 200, false}}) {
        SCOPED_TRACE(c.timerEnd - c.timer);
        hub_->timer = c.timer;
        hub_->timerEnd = c.timerEnd;
        subtitles_->OnClearSubtitles();
        if (c.pushed) {
            EXPECT_EQ(hub_->timer, 0.0f);
            EXPECT_GE(hub_->timerEnd, 30.0f);
            EXPECT_LE(hub_->timerEnd, 60.0f);
        } else {
            EXPECT_EQ(hub_->timer, c.timer);
            EXPECT_EQ(hub_->timerEnd, c.timerEnd);
        }
    }
}

TEST_F(IdleNarrationTest, TheFirstLineFallsDueWithinThirtyToOneHundredTwentySeconds) {
    EXPECT_GE(hub_->timerEnd, 30.0f);
    EXPECT_LE(hub_->timerEnd, 120.0f);
}

} // namespace
} // namespace brisal::test
