// The intro and outro videos: the saving notice on the intro clock, the outro's subtitle schedule,
// the end of each sequence (once, whatever ends it), the error path and the video's volume.

#include "tests/core/sequences/SequencesFixture.h"

#include "core/options/AudioOptions.h"
#include "core/sequences/SaveSystemTextComponent.h"
#include "core/sequences/VideoManager.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/SubtitleManager.h"

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

namespace brisal::test {

/// Counts the calls bound to a video's end, noting whether the outro's canvas was up by then.
class VideoEndProbe : public engine::Behaviour {
    ENGINE_COMPONENT(VideoEndProbe, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<VideoEndProbe>& t) { ENGINE_HANDLER(OnVideoEnd); }
    void OnVideoEnd() {
        ++calls;
        canvasShown = canvas && canvas->activeSelf();
    }
    int calls = 0;
    bool canvasShown = false;
    engine::GameObject* canvas = nullptr;
};
ENGINE_REGISTER_COMPONENT(VideoEndProbe)

namespace {

using engine::LogLevel;

class VideoManagerTest : public SequencesTest {
protected:
    /// The game flow at the Introduction, with its listener and the subtitle manager on the root.
    void WithGameFlow() {
        manager = GameFlow(ProgressionState::Introduction);
        engine::GameObject* root = manager->gameObject();
        listener = root->AddComponent<engine::AudioListener>();
        manager->thisListener = listener;
        subtitles = root->AddComponent<SubtitleManager>();
        Frames(1);
    }

    /// The video scene's object; the video starts at its first frame.
    VideoManager* MakeVideo(bool intro) {
        engine::GameObject* object = engine::GameObject::Create("Video");
        // Kept across the loading scene that the end of the intro opens, so the test can read it.
        engine::DontDestroyOnLoad(object);
        auto* player = object->AddComponent<engine::VideoPlayer>();
        player->playOnAwake = false;
        sound = object->AddComponent<engine::AudioSource>();
        sound->playOnAwake = false;
        auto* video = object->AddComponent<VideoManager>();
        video->IsIntro = intro;
        return video;
    }

    /// The saving notice with a group and a text element.
    SaveSystemTextComponent* MakeNotice() {
        engine::GameObject* object = engine::GameObject::Create("SaveNotice");
        engine::DontDestroyOnLoad(object);
        auto* notice = object->AddComponent<SaveSystemTextComponent>();
        notice->thisGroup = object->AddComponent<engine::CanvasGroup>();
        notice->thisGroup->SetAlpha(0.0f);
        notice->thisText = object->AddComponent<engine::Text>();
        notice->OtherText = {"Saving"};
        return notice;
    }

    /// Runs frames until the video plays.
    void RunUntilPlaying(VideoManager* video) {
        ASSERT_TRUE(Eng().RunUntil([&] { return video->isPlaying; }, 10)) << "the video never started";
    }

    /// Requests that reached the game flow, whether it acted on them or refused them.
    int NextLevelRequests() const {
        return log_.Count(LogLevel::Info, "OnLoadNextLevel()") +
               log_.Count(LogLevel::Warning, "OnLoadNextLevel()") +
               log_.Count(LogLevel::Error, "OnLoadNextLevel()");
    }

    GameManager* manager = nullptr;
    engine::AudioListener* listener = nullptr;
    SubtitleManager* subtitles = nullptr;
    engine::AudioSource* sound = nullptr;
};

TEST_F(VideoManagerTest, IntroPlaysFromStreamingAssetsWithTheGameFlowMuted) {
    WithGameFlow();
    Movie("BrisalIntro.mp4", 3.0);
    VideoManager* video = MakeVideo(true);
    RunUntilPlaying(video);

    EXPECT_EQ(video->MoviePath, (data() / "StreamingAssets" / "BrisalIntro.mp4").string());
    EXPECT_FALSE(listener->enabled()) << "the video's own sound is heard";
    EXPECT_TRUE(subtitles->IsCinematicEnabled);
    EXPECT_EQ(engine::Platform::sleepTimeout(), engine::Platform::kSleepNever);
}

TEST_F(VideoManagerTest, IntroEndSavesTheFlagAndLoadsTheFirstRegion) {
    WithGameFlow();
    Movie("BrisalIntro.mp4", 2.0);
    VideoManager* video = MakeVideo(true);
    RunUntilPlaying(video);
    Eng().RunSeconds(2.5);

    EXPECT_TRUE(video->HasEnded());
    EXPECT_TRUE(Serializer::OnLoadBool("FinishedIntroVideo"));
    EXPECT_EQ(manager->CurrentProgressionState, ProgressionState::Meadows);
    EXPECT_EQ(Serializer::OnLoadInt("CurrentGameState"), static_cast<int>(ProgressionState::Meadows));
    EXPECT_TRUE(listener->enabled());
    EXPECT_FALSE(subtitles->IsCinematicEnabled);
    EXPECT_FALSE(video->ThisPlayer->isPlaying());
}

// The notice shows from 110 s and hides from 120 s of the video clock; a shorter video never
// shows it.
TEST_F(VideoManagerTest, SavingNoticeFollowsTheVideoClock) {
    WithGameFlow();
    Movie("BrisalIntro.mp4", 130.0);
    VideoManager* video = MakeVideo(true);
    video->SaveSystemText = MakeNotice();
    RunUntilPlaying(video);

    video->ThisPlayer->SetTime(109.9);
    Frames(3);
    EXPECT_FALSE(video->displayedMessage1) << "not yet at 110 s";
    Eng().RunSeconds(0.2);
    EXPECT_TRUE(video->displayedMessage1);
    Eng().RunSeconds(0.6);
    EXPECT_FLOAT_EQ(video->SaveSystemText->thisGroup->alpha(), 1.0f) << "fully shown 0.5 s later";
    EXPECT_FALSE(video->displayedMessage2);

    video->ThisPlayer->SetTime(120.05);
    Eng().RunSeconds(0.6);
    EXPECT_TRUE(video->displayedMessage2);
    EXPECT_FLOAT_EQ(video->SaveSystemText->thisGroup->alpha(), 0.0f);
    EXPECT_FALSE(video->HasEnded());
}

TEST_F(VideoManagerTest, IntroEndingAt90sNeverShowsTheNotice) {
    WithGameFlow();
    Movie("BrisalIntro.mp4", 90.0);
    VideoManager* video = MakeVideo(true);
    video->SaveSystemText = MakeNotice();
    RunUntilPlaying(video);
    video->ThisPlayer->SetTime(89.8);
    Eng().RunSeconds(0.5);

    EXPECT_TRUE(video->HasEnded());
    EXPECT_FALSE(video->displayedMessage1);
    EXPECT_FLOAT_EQ(video->SaveSystemText->thisGroup->alpha(), 0.0f);
    EXPECT_TRUE(Serializer::OnLoadBool("FinishedIntroVideo"));
    EXPECT_EQ(NextLevelRequests(), 1);
}

// A missing or unreadable file is reported while preparing: the error is logged, and the intro
// still saves its flag and moves on at once instead of waiting on a black screen.
TEST_F(VideoManagerTest, BrokenIntroLogsAndMovesOnAtOnce) {
    struct Case {
        const char* what;
        bool writeFile;
    };
    for (const Case& c : {Case{"missing", false}, Case{"not a movie", true}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        log_.Clear();
        WithGameFlow();
        if (c.writeFile) {
            std::filesystem::create_directories(data() / "StreamingAssets");
            std::ofstream(data() / "StreamingAssets" / "BrisalIntro.mp4") << "no boxes here";
        }
        VideoManager* video = MakeVideo(true);
        Frames(5);

        EXPECT_EQ(log_.Count(LogLevel::Error, "Video Playback Error: "), 1);
        EXPECT_TRUE(video->HasEnded());
        EXPECT_FALSE(video->isPlaying);
        EXPECT_TRUE(Serializer::OnLoadBool("FinishedIntroVideo"));
        EXPECT_EQ(manager->CurrentProgressionState, ProgressionState::Meadows);
        EXPECT_FALSE(subtitles->IsCinematicEnabled);
        EXPECT_TRUE(listener->enabled());
    }
}

// A console build hands its file to the console's own player, which reports no end here: the
// sequence logs what plays and ends at once, as a missing video does, instead of staying in it.
TEST_F(VideoManagerTest, ConsoleBuildLogsItsFileAndEndsTheSequenceAtOnce) {
    WithGameFlow();
    Movie("BrisalIntro.mp4", 30.0); // present, but not the console's file
    VideoManager* video = MakeVideo(true);
    video->isSwitchOverride = true;
    Frames(5);

    EXPECT_EQ(log_.Count(LogLevel::Info, "BrisalIntro SWITCH.mp4' plays on the console's own player"), 1);
    EXPECT_TRUE(video->HasEnded());
    EXPECT_FALSE(video->isPlaying);
    EXPECT_TRUE(Serializer::OnLoadBool("FinishedIntroVideo"));
    EXPECT_EQ(manager->CurrentProgressionState, ProgressionState::Meadows);
    EXPECT_EQ(NextLevelRequests(), 1);
    EXPECT_FALSE(subtitles->IsCinematicEnabled);
    EXPECT_TRUE(listener->enabled());
}

// An error followed by an end event (or two ends) must not advance the progression twice.
TEST_F(VideoManagerTest, IntroEndRunsOnce) {
    WithGameFlow();
    Movie("BrisalIntro.mp4", 30.0);
    VideoManager* video = MakeVideo(true);
    RunUntilPlaying(video);

    video->ErrorRecieved(*video->ThisPlayer, "decoder lost");
    video->EndReachedIntro(*video->ThisPlayer);
    video->IntroVideoEndReached();
    Frames(3);

    EXPECT_EQ(NextLevelRequests(), 1);
    EXPECT_EQ(Serializer::OnLoadInt("CurrentGameState"), static_cast<int>(ProgressionState::Meadows));
}

// A video that ends while the Introduction's own load is still finishing hands over once that load
// is done, instead of being refused by the game flow.
TEST_F(VideoManagerTest, EarlyEndWaitsForTheIntroductionLoad) {
    WithGameFlow();
    manager->OnLoadCurrentLevel(true); // the Introduction loads
    ASSERT_TRUE(manager->IsLevelChangeRunning());
    VideoManager* video = MakeVideo(true); // no file: ends at once
    Frames(5);
    EXPECT_TRUE(video->HasEnded());
    EXPECT_EQ(NextLevelRequests(), 0) << "held back while the load runs";

    ASSERT_TRUE(Eng().RunUntil([&] { return manager->CurrentProgressionState == ProgressionState::Meadows; },
                               60 * 30));
    EXPECT_EQ(NextLevelRequests(), 1);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "ignored"), 0);
}

TEST_F(VideoManagerTest, IntroWithoutGameFlowStillSavesTheFlag) {
    Movie("BrisalIntro.mp4", 1.0);
    engine::GameObject::Create("Stores")->AddComponent<Serializer>();
    VideoManager* video = MakeVideo(true);
    RunUntilPlaying(video);
    Eng().RunSeconds(1.5);

    EXPECT_TRUE(video->HasEnded());
    EXPECT_TRUE(Serializer::OnLoadBool("FinishedIntroVideo"));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// The narration option sets the video's sound: 100 gives 0.8, 50 gives 0.4, 0 is silent.
TEST_F(VideoManagerTest, VideoVolumeFollowsTheNarrationOption) {
    WithGameFlow();
    auto* options = manager->gameObject()->AddComponent<AudioOptions>();
    Frames(1);
    Movie("BrisalIntro.mp4", 5.0);
    for (auto [narration, expected] : {std::pair{100, 0.8f}, std::pair{50, 0.4f}, std::pair{0, 0.0f}}) {
        SCOPED_TRACE(narration);
        options->narrationVolume = narration;
        VideoManager* video = MakeVideo(true);
        RunUntilPlaying(video);
        EXPECT_NEAR(sound->volume, expected, 1e-6f);
        engine::Destroy(video->gameObject());
        Frames(1);
    }
}

class OutroTest : public VideoManagerTest {
protected:
    /// Eight subtitle assets whose clips last 1 .. 8 s, so the started set can be told apart.
    void AddSubtitleAssets(VideoManager* video, int count = 8) {
        for (int i = 0; i < count; ++i) {
            auto asset = std::make_shared<AudioFileObjectClass>();
            asset->AudioClip = engine::AudioClip::Create("Outro" + std::to_string(i), i + 1.0);
            asset->SubtitlesMultilingualTextAssets = {
                std::make_shared<engine::TextAsset>("Line " + std::to_string(i))};
            video->Subtitles.push_back(asset);
        }
    }
    VideoManager* StartOutro(double seconds, int subtitleAssets = 8) {
        WithGameFlow();
        Movie("BrisalOutro.mp4", seconds);
        VideoManager* video = MakeVideo(false);
        AddSubtitleAssets(video, subtitleAssets);
        engine::GameObject* canvas = engine::GameObject::Create("EndCanvas");
        engine::DontDestroyOnLoad(canvas);
        video->ThisCanvas = canvas->AddComponent<engine::Canvas>();
        canvas->SetActive(false);
        return video;
    }
};

// Each set starts once its time has passed on the video clock, one set per frame.
TEST_F(OutroTest, EightSubtitleSetsOnTheirSchedule) {
    VideoManager* video = StartOutro(120.0);
    RunUntilPlaying(video);
    Frames(2);
    EXPECT_EQ(video->count, 1) << "entry 0 starts as soon as the clock is above 0";
    EXPECT_FLOAT_EQ(subtitles->timeLength, 1.0f);

    const double times[] = {11.0, 27.0, 43.0, 55.0, 70.0, 80.0, 104.0};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(times[i]);
        video->ThisPlayer->SetTime(times[i] - 0.5);
        Frames(2);
        EXPECT_EQ(video->count, i + 1) << "not before its time";
        video->ThisPlayer->SetTime(times[i] + 0.01);
        Frames(1);
        EXPECT_EQ(video->count, i + 2);
        EXPECT_FLOAT_EQ(subtitles->timeLength, static_cast<float>(i + 2))
            << "the clip length of entry " << i + 1;
        ASSERT_FALSE(subtitles->splitText.empty());
        EXPECT_EQ(subtitles->splitText[0], "Line " + std::to_string(i + 1));
    }
    Frames(5);
    EXPECT_EQ(video->count, 8);
}

TEST_F(OutroTest, ClockJumpStartsOneSetPerFrame) {
    VideoManager* video = StartOutro(120.0);
    RunUntilPlaying(video);
    video->ThisPlayer->SetTime(30.0);
    Frames(1);
    const int first = video->count;
    Frames(1);
    EXPECT_EQ(video->count, first + 1);
    Frames(1);
    EXPECT_EQ(video->count, 3) << "entries 0, 1 and 2 by the third frame, and no further";
    Frames(3);
    EXPECT_EQ(video->count, 3);
}

// Fewer than eight assets: the missing entries are logged and skipped, the others still play.
TEST_F(OutroTest, MissingSubtitleEntriesAreLoggedAndSkipped) {
    VideoManager* video = StartOutro(120.0, 2);
    RunUntilPlaying(video);
    video->ThisPlayer->SetTime(110.0);
    Frames(10);
    EXPECT_EQ(video->count, 8);
    EXPECT_EQ(log_.Count(LogLevel::Error, "'Subtitles' has no entry"), 6);
    EXPECT_FLOAT_EQ(subtitles->timeLength, 2.0f) << "the last set that exists";
}

TEST_F(OutroTest, EndShowsTheCanvasAndSavesNothing) {
    VideoManager* video = StartOutro(1.0);
    RunUntilPlaying(video);
    Eng().RunSeconds(1.5);

    EXPECT_TRUE(video->HasEnded());
    EXPECT_TRUE(video->ThisCanvas->gameObject()->activeSelf());
    EXPECT_FALSE(Serializer::OnLoadBool("FinishedIntroVideo"));
    EXPECT_EQ(manager->CurrentProgressionState, ProgressionState::Introduction) << "no level is loaded";
    EXPECT_FALSE(subtitles->IsCinematicEnabled);
}

// The calls bound in the scene run once at the end of either sequence, the outro's once its canvas
// is shown; a second end reported by the video does not run them again.
class VideoEndCallsTest : public OutroTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        engine::RegisterTypes<VideoEndProbe>(); // a persistent call names it
        OutroTest::SetUp();
    }
};

TEST_P(VideoEndCallsTest, RunOnceWhenTheSequenceEnds) {
    const bool intro = GetParam();
    VideoManager* video = StartOutro(1.0);
    if (intro) {
        Movie("BrisalIntro.mp4", 1.0);
        video->IsIntro = true;
    }
    auto* probe = video->gameObject()->AddComponent<VideoEndProbe>();
    probe->canvas = video->ThisCanvas->gameObject();
    engine::PersistentCall call;
    call.target = video->gameObject();
    call.component = "VideoEndProbe";
    call.method = engine::Name("OnVideoEnd");
    video->onVideoEnd.persistent.Add(call);
    RunUntilPlaying(video);
    Eng().RunSeconds(1.5);

    ASSERT_TRUE(video->HasEnded());
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->canvasShown, !intro);
    video->EndReachedIntro(*video->ThisPlayer);
    video->EndReachedOutro(*video->ThisPlayer);
    EXPECT_EQ(probe->calls, 1);
}

INSTANTIATE_TEST_SUITE_P(IntroAndOutro, VideoEndCallsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return row.param ? "Intro" : "Outro";
                         });

TEST_F(OutroTest, ConsoleOutroShowsTheCanvasAtOnce) {
    VideoManager* video = StartOutro(120.0);
    video->isSwitchOverride = true;
    Frames(3);
    EXPECT_EQ(log_.Count(LogLevel::Info, "BrisalOutro SWITCH.mp4' plays on the console's own player"), 1);
    EXPECT_TRUE(video->HasEnded());
    EXPECT_TRUE(video->ThisCanvas->gameObject()->activeSelf());
    EXPECT_FALSE(subtitles->IsCinematicEnabled);
}

TEST_F(OutroTest, MissingOutroShowsTheCanvasAtOnce) {
    WithGameFlow();
    VideoManager* video = MakeVideo(false);
    engine::GameObject* canvas = engine::GameObject::Create("EndCanvas");
    video->ThisCanvas = canvas->AddComponent<engine::Canvas>();
    canvas->SetActive(false);
    Frames(4);
    EXPECT_EQ(log_.Count(LogLevel::Error, "Video Playback Error: "), 1);
    EXPECT_TRUE(canvas->activeSelf());
}

} // namespace
} // namespace brisal::test
