// The headless video player: preparation on a later frame, the clock and the end event from the
// file's own header, errors for files that cannot be played, and the sound routed to a source.

#include "engine/video/VideoPlayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LifeCycle.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/EngineFixture.h"

#include "tests/engine/video/Mp4Bytes.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Drives a VideoPlayer without a window: each test writes a small movie, sets `url`, calls Prepare
// or Play, steps whole frames and reads the player's state. SetUp points the data path at a
// temporary folder and hooks the player's events, whose results gather in `errors_`, `ends_` and
// `prepared_` for the tests to check. Preparation takes one frame, so a video told to play runs
// from the end of that first frame, and the clock then gains 1/60 s with each further one. Frame
// counts in the tests are built from these two facts.
class VideoTest : public brisal::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::SetDataPath(folder_.Path().string());
        player_ = GameObject::Create("Intro")->AddComponent<VideoPlayer>();
        // While this handler is attached, a failure reaches `errors_` and not the log; the test of
        // unheard errors has to clear it first.
        player_->errorReceived +=
            [this](VideoPlayer&, const std::string& message) { errors_.push_back(message); };
        player_->prepareCompleted += [this](VideoPlayer&) { ++prepared_; };
        player_->loopPointReached += [this](VideoPlayer& p) {
            ends_.push_back(Time::frameCount());
            EXPECT_EQ(&p, player_);
        };
    }
    /// Writes a movie of `seconds` into the streaming-assets folder.
    void Movie(const std::string& file, double seconds) { Write(file, brisal::test::Movie(seconds)); }
    // Takes raw bytes, so broken files can be made too. The folder is asked for at each call and
    // so depends on the data path set in SetUp.
    void Write(const std::string& file, const std::string& bytes) {
        brisal::test::WriteFile(std::filesystem::path(Platform::streamingAssetsPath()) / file, bytes);
    }

    // A member, so it exists before SetUp reads its path and outlasts the test body.
    brisal::test::TempFolder folder_;
    VideoPlayer* player_ = nullptr;
    std::vector<std::string> errors_;
    // Frame numbers rather than a plain count, so a test can measure how long after the start an
    // end came.
    std::vector<int> ends_;
    int prepared_ = 0;
};

} // namespace

TEST_F(VideoTest, PreparedOnlyOnAFrameAfterPrepare) {
    Movie("Intro.mp4", 4.5);
    player_->url = "Intro.mp4";
    Frames(3);
    EXPECT_FALSE(player_->isPrepared()); // nothing happens before Prepare
    player_->Prepare();
    // Prepare only asks; until a frame has run, the length still reads 0.
    EXPECT_FALSE(player_->isPrepared());
    EXPECT_EQ(player_->length(), 0);
    Frames(1);
    EXPECT_TRUE(player_->isPrepared());
    EXPECT_EQ(prepared_, 1);
    EXPECT_DOUBLE_EQ(player_->length(), 4.5);
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_EQ(player_->time(), 0);
    player_->Prepare(); // already prepared: no second event
    Frames(1);
    EXPECT_EQ(prepared_, 1);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(VideoTest, EndEventWhenTheClockReachesTheHeadersLength) {
    Movie("Intro.mp4", 2.0);
    player_->url = Platform::streamingAssetsPath() + "/Intro.mp4"; // as the game builds it
    int started = 0;
    player_->started += [&](VideoPlayer&) { started = Time::frameCount(); };
    player_->Play(); // prepares first
    Frames(1);
    ASSERT_TRUE(player_->isPrepared());
    EXPECT_TRUE(player_->isPlaying());
    ASSERT_EQ(started, 1);
    // The start fell in frame 1 with the clock at 0, so 60 more frames make 1.0 s, the next 59
    // stop one short of the end, and the last one reaches 2.0 s in frame 121.
    Frames(60);
    EXPECT_NEAR(player_->time(), 1.0, 1e-9);
    Frames(59);
    EXPECT_TRUE(ends_.empty());
    Frames(1);
    ASSERT_EQ(ends_.size(), 1u);
    EXPECT_EQ(ends_[0] - started, 120); // 2 s of clock at 60 frames per second
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_DOUBLE_EQ(player_->time(), 2.0);
    // Without looping the end is raised once, however long the finished video stays.
    Frames(30);
    EXPECT_EQ(ends_.size(), 1u);

    // Reaching the end leaves the clock at the full length; Stop is what sets it back to 0 and
    // drops the preparation.
    player_->Stop();
    EXPECT_FALSE(player_->isPrepared());
    EXPECT_EQ(player_->time(), 0);
}

TEST_F(VideoTest, LoopingRaisesTheEndEachTimeAndPlaysOn) {
    Movie("Loop.mp4", 0.5);
    player_->url = "file://" + Platform::streamingAssetsPath() + "/Loop.mp4";
    player_->isLooping = true;
    player_->Play();
    // One frame prepares and 75 play: 1.25 s of a 0.5 s movie, so it ends after 30 and 60 frames
    // and stands 15 frames, or 0.25 s, into the third pass.
    Frames(1 + 75);
    EXPECT_EQ(ends_.size(), 2u);
    EXPECT_TRUE(player_->isPlaying());
    EXPECT_NEAR(player_->time(), 0.25, 1e-9);
}

TEST_F(VideoTest, PauseHoldsTheClock) {
    Movie("Intro.mp4", 10);
    player_->url = "Intro.mp4";
    player_->Play();
    // One frame to prepare and 30 to play give 0.5 s. Resuming needs no new preparation, so the 30
    // frames after the second Play all count and bring it to 1.0 s.
    Frames(31);
    player_->Pause();
    EXPECT_FALSE(player_->isPlaying());
    Frames(30);
    EXPECT_NEAR(player_->time(), 0.5, 1e-9);
    player_->Play();
    Frames(30);
    EXPECT_NEAR(player_->time(), 1.0, 1e-9);
}

TEST_F(VideoTest, FilesThatCannotBePlayedRaiseTheErrorEvent) {
    // `reason` is a fragment looked for in the message, so the wording around it may change.
    struct Case {
        const char* what;
        const char* file; // written into the streaming-assets folder unless null
        std::string bytes;
        const char* url;
        const char* reason;
    };
    // The garbage holds a zero byte, so its length of 16 is given; from the literal alone the
    // string would end after seven bytes. Writing `Dir.mp4/x` is what makes `Dir.mp4` a folder.
    const Case cases[] = {
        {"missing file", nullptr, "", "Missing.mp4", "file not found"},
        {"garbage", "Garbage.mp4", std::string("\x7f\x45\x4c\x46\x02\x01\x01\x00 garbage", 16), "Garbage.mp4",
         "not an MP4 file"},
        {"truncated", "Cut.mp4", brisal::test::Movie(3).substr(0, 120), "Cut.mp4", "cut short"},
        {"no movie header", "Bare.mp4", brisal::test::Ftyp() + brisal::test::Box("moov", ""), "Bare.mp4",
         "no 'mvhd' box"},
        {"folder", "Dir.mp4/x", "", "Dir.mp4", "not a regular file"},
        {"no url", nullptr, "", "", "field 'url'"},
        {"network", nullptr, "", "https://example.invalid/intro.mp4", "only local files"},
    };
    for (const Case& c : cases) {
        if (c.file)
            Write(c.file, c.bytes);
        // One player and one log serve all the cases, so what the last case left must go before
        // the counts are checked. It also means a failed file must not keep the player from trying
        // the next.
        errors_.clear();
        log_.Clear();
        player_->url = c.url;
        player_->Play();
        EXPECT_TRUE(errors_.empty()) << c.what << ": errors come on a later frame";
        Frames(1);
        ASSERT_EQ(errors_.size(), 1u) << c.what;
        EXPECT_NE(errors_[0].find(c.reason), std::string::npos) << c.what << ": " << errors_[0];
        EXPECT_NE(errors_[0].find("'Intro'"), std::string::npos) << c.what << ": names the object";
        EXPECT_FALSE(player_->isPrepared()) << c.what;
        EXPECT_FALSE(player_->isPlaying()) << c.what;
        EXPECT_EQ(log_.Count(LogLevel::Error), 0) << c.what << ": the handler reports it";
        // A failed preparation is not tried again on later frames.
        Frames(2);
        EXPECT_EQ(errors_.size(), 1u) << c.what << ": raised once";
    }
}

TEST_F(VideoTest, AnErrorNobodyListensToIsLogged) {
    player_->errorReceived.Clear();
    player_->url = "Missing.mp4";
    player_->Prepare();
    Frames(1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "Missing.mp4"), 1);
}

TEST_F(VideoTest, SoundPlaysOnTheTargetSourceForTheVideosLength) {
    Movie("Intro.mp4", 1.0);
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    auto* speaker = player_->gameObject()->AddComponent<AudioSource>();
    speaker->volume = 0.8f;
    // The source is passed for track 0, the same index the scene test reads back.
    player_->SetTargetAudioSource(0, speaker);
    player_->url = "Intro.mp4";
    player_->Play();
    Frames(1);
    AudioMixer* mixer = Eng().GetModule<AudioMixer>();
    ASSERT_TRUE(speaker->isPlaying());
    Frames(30);
    auto voices = mixer->VoicesOf(*speaker);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "Intro");
    EXPECT_NEAR(voices[0].time, player_->time(), 1e-6);
    EXPECT_FLOAT_EQ(voices[0].volume, 0.8f);

    // No frame runs between Pause and Play, so the clock stays at 0.5 s and the next 30 frames
    // land exactly on the movie's 1.0 s end.
    player_->Pause();
    EXPECT_FALSE(speaker->isPlaying());
    player_->Play();
    EXPECT_TRUE(speaker->isPlaying());

    Frames(30);
    ASSERT_EQ(ends_.size(), 1u);
    EXPECT_FALSE(speaker->isPlaying());
    EXPECT_EQ(speaker->stream(), nullptr); // the source is its own again

    // With the sound switched off nothing is routed.
    player_->audioOutputMode = VideoAudioOutputMode::None;
    player_->Play();
    Frames(2);
    EXPECT_FALSE(speaker->isPlaying());
}

TEST_F(VideoTest, BuiltFromSceneDataItPlaysOnAwake) {
    Movie("Outro.mp4", 3);
    // The source has `playOnAwake` off, so if it sounds, the video started it.
    // `targetAudioSources` names a game object, here the player's own, and the loader must turn
    // that into its AudioSource.
    auto objects = nlohmann::json::parse(R"([
        {"name": "Outro", "components": [
            {"type": "AudioSource", "playOnAwake": false, "volume": 0.4},
            {"type": "VideoPlayer", "url": "Outro.mp4", "targetAudioSources": ["Outro"]}]}])");
    auto roots = SceneLoader::BuildScene(objects, "outro.json", nullptr);
    ASSERT_EQ(roots.size(), 1u);
    Eng().Life().Activate(roots[0]);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    auto* video = roots[0]->GetComponent<VideoPlayer>();
    auto* sound = roots[0]->GetComponent<AudioSource>();
    ASSERT_TRUE(video && sound);
    EXPECT_EQ(video->GetTargetAudioSource(0), sound);
    // Nobody calls Play here; activating the object is enough to prepare the video and start it
    // within two frames.
    Frames(2);
    EXPECT_TRUE(video->isPlaying());
    EXPECT_DOUBLE_EQ(video->length(), 3);
    EXPECT_TRUE(sound->isPlaying());
}
