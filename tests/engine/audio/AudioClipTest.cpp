// Clips: the WAVE header reader, the asset loaders and the data load states.

#include "engine/audio/AudioClip.h"
#include "engine/assets/Assets.h"
#include "engine/audio/WavHeader.h"
#include "engine/math/Random.h"
#include "tests/support/EngineFixture.h"

#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TempFolder.h"

#include <sstream>

using namespace engine;
using namespace std::string_literals;
using brisal::test::Chunk;
using brisal::test::FormatBody;
using brisal::test::PcmWav;
using brisal::test::Riff;

namespace {

// Clips are tested in two layers: WAVE headers parsed straight from bytes in memory, and clips
// loaded by path from files in a temporary folder. For the first, the chunk helpers build a file
// image as a string, and it is read through a string stream as a file would be. For the second,
// the fixture starts the engine on its folder, each test writes the files it needs, and the loaded
// clip is checked together with the logged errors. The last tests follow the sample data, which
// loads and unloads separately from the clip.
bool Parse(const std::string& bytes, WavInfo& info, std::string& error) {
    std::istringstream in(bytes);
    return ReadWavInfo(in, info, error);
}

} // namespace

TEST(WavHeader, ReadsRateChannelsAndLength) {
    struct Case {
        const char* what;
        std::string bytes;
        int channels;
        int rate;
        double seconds;
    };
    // Two channels of 16 bits make 4 bytes per frame, which is why the data sizes beside this
    // chunk are written as 4 times a frame count.
    const std::string fmt16 = Chunk("fmt ", FormatBody(1, 2, 44100, 16));
    // Length is frames present divided by rate. The float case holds 48000 bytes at 4 bytes per
    // frame, so 12000 frames at 48000 Hz, or 0.25 s; its 3-byte LIST body is followed by a pad
    // byte in RIFF, which the reader must step over to find the data. With data before fmt, the
    // byte count has to be kept until the frame size is known. The truncated case declares 44100
    // frames but holds 441, giving 0.01 s, and the streamed one holds 4410, giving 0.1 s.
    const Case cases[] = {
        {"stereo 16-bit PCM", PcmWav(2, 44100, 16, 44100), 2, 44100, 1.0},
        {"mono 8-bit PCM", PcmWav(1, 8000, 8, 4000), 1, 8000, 0.5},
        {"float, with an odd-sized chunk before the data",
         Riff(Chunk("fmt ", FormatBody(3, 1, 48000, 32)) + Chunk("LIST", "abc") +
              Chunk("data", std::string(48000 * 4 / 4, '\0'))),
         1, 48000, 0.25},
        {"data before fmt", Riff(Chunk("data", std::string(4 * 22050, '\0')) + fmt16), 2, 44100, 0.5},
        // A recording cut off mid-way declares more data than the file holds.
        {"truncated data", Riff(fmt16 + Chunk("data", std::string(4 * 441, '\0'), 4 * 44100)), 2, 44100,
         0.01},
        {"streamed size", Riff(fmt16 + Chunk("data", std::string(4 * 4410, '\0'), 0xffffffff)), 2, 44100,
         0.1},
    };
    for (const Case& c : cases) {
        WavInfo info;
        std::string error;
        // A refused header ends the test here, so the fields below are compared only after a
        // successful read.
        ASSERT_TRUE(Parse(c.bytes, info, error)) << c.what << ": " << error;
        EXPECT_EQ(info.channels, c.channels) << c.what;
        EXPECT_EQ(info.sampleRate, c.rate) << c.what;
        EXPECT_NEAR(info.Seconds(), c.seconds, 1e-9) << c.what;
    }
}

TEST(WavHeader, RefusesBrokenHeadersWithAReason) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // A sound data chunk, so that the cases using it can fail only for their fmt chunk or the lack
    // of one.
    const std::string data = Chunk("data", std::string(16, '\0'));
    // The AVI bytes need the s suffix: as a plain C string they would end at the first zero byte
    // and fail as too short instead. The zeros after "OggS" likewise make that case long enough to
    // be judged by its id.
    const Case cases[] = {
        {"empty", "", "too short"},
        {"not RIFF", "OggS" + std::string(40, '\0'), "not a RIFF/WAVE"},
        {"RIFF but not WAVE", "RIFF\x04\0\0\0AVI "s, "not a RIFF/WAVE"},
        {"no fmt", Riff(data), "no 'fmt ' chunk"},
        {"no data", Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 16))), "no 'data' chunk"},
        {"short fmt", Riff(Chunk("fmt ", std::string(8, '\1')) + data), "shorter than 16"},
        {"zero channels", Riff(Chunk("fmt ", FormatBody(1, 0, 44100, 16)) + data), "must be positive"},
        {"zero rate", Riff(Chunk("fmt ", FormatBody(1, 2, 0, 16)) + data), "must be positive"},
    };
    for (const Case& c : cases) {
        WavInfo info;
        std::string error;
        EXPECT_FALSE(Parse(c.bytes, info, error)) << c.what;
        // The text is checked as well as the refusal, so a header turned down for the wrong reason
        // fails too.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WavHeader, SurvivesEveryPrefixAndRandomBytes) {
    const std::string good = Riff(Chunk("fmt ", FormatBody(1, 2, 44100, 16)) + Chunk("LIST", "x") +
                                  Chunk("data", std::string(64, '\0')));
    // Cut anywhere: without a whole data chunk header it is refused, after it the frames present count.
    const size_t samplesStart = good.find("data") + 8;
    for (size_t n = 0; n < good.size(); ++n) {
        WavInfo info;
        std::string error;
        bool ok = Parse(good.substr(0, n), info, error);
        // A cut exactly at samplesStart is accepted and has zero frames; one byte less loses part
        // of the size field and must be refused.
        EXPECT_EQ(ok, n >= samplesStart) << n << ": " << error;
        if (ok) {
            // The division drops a partial frame: 7 bytes of samples at 4 bytes per frame count as
            // 1 frame.
            EXPECT_EQ(info.frames, (n - samplesStart) / 4) << n;
        }
    }
    // Damaged copies: a few bytes anywhere, sizes and ids included, replaced at random.
    Random rng(7);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes = good;
        // These calls rely on Range leaving out its upper bound, as an index equal to the size
        // would fall outside the text. Each copy thus gets one to four replacements, which may hit
        // the same byte twice.
        for (int k = rng.Range(1, 5); k > 0; --k)
            bytes[static_cast<size_t>(rng.Range(0, static_cast<int>(bytes.size())))] =
                static_cast<char>(rng.Range(0, 256));
        WavInfo info;
        std::string error;
        // Either answer is fine for a damaged copy, but one that is accepted must still give a
        // positive channel count and rate.
        if (Parse(bytes, info, error)) {
            EXPECT_GT(info.channels, 0);
            EXPECT_GT(info.sampleRate, 0);
        }
    }
}

class AudioClipAssets : public brisal::test::EngineTest {
protected:
    // The engine starts before any test has written its files, so loads must find files that
    // appear later.
    void SetUp() override { MakeEngine({.dataPath = folder_.Path().string()}); }
    // The name given here carries the extension, while the loads leave it out.
    void Write(const std::string& asset, const std::string& bytes) {
        brisal::test::WriteFile(folder_ / "assets" / asset, bytes);
    }

    brisal::test::TempFolder folder_;
};

TEST_F(AudioClipAssets, WavAndJsonClipsLoadByPath) {
    Write("Sfx/Beep.wav", PcmWav(1, 22050, 16, 11025));
    Write("Music/Meadows/Base.json",
          R"({"kind": "AudioClip", "length": 95.5, "frequency": 48000, "channels": 2})");

    auto beep = Assets::Load<AudioClip>("Sfx/Beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name(), "Beep");
    // 11025 frames at 22050 Hz last half a second.
    EXPECT_FLOAT_EQ(beep->length(), 0.5f);
    EXPECT_EQ(beep->frequency(), 22050);
    EXPECT_EQ(beep->channels(), 1);
    EXPECT_EQ(beep->samples(), 11025);
    EXPECT_EQ(beep->loadState(), AudioDataLoadState::Loaded);
    // 30870 / 44100 * 44100 is just below 30870: the count is the file's, not the rounded length.
    Write("Sfx/Whoosh.wav", PcmWav(1, 44100, 16, 30870));
    // This file joined Sfx after Beep was loaded from there, so an earlier look at the folder must
    // not hide it. Its 30870 frames at 44100 Hz last about 0.7 s.
    auto whoosh = Assets::Load<AudioClip>("Sfx/Whoosh");
    ASSERT_TRUE(whoosh);
    EXPECT_EQ(whoosh->samples(), 30870);

    auto base = Assets::Load<AudioClip>("Music/Meadows/Base");
    ASSERT_TRUE(base);
    EXPECT_EQ(base->name(), "Base");
    EXPECT_FLOAT_EQ(base->length(), 95.5f);
    EXPECT_EQ(base->frequency(), 48000);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(AudioClipAssets, AJsonClipNamesTheSamplesThatRepeatThroughIt) {
    // The loop is 4 seconds of mono at 22050 Hz, unlike the clip naming it in length, rate and
    // channels, so a value taken from the wrong file would show.
    Write("Music/Loops/Meadows.wav", PcmWav(1, 22050, 16, 22050 * 4));
    Write("Music/Meadows/Base.json", R"({"kind": "AudioClip", "length": 96, "frequency": 44100, "channels": 2,
                                          "samples": "Music/Loops/Meadows"})");
    Write("Music/Meadows/Action.json", R"({"kind": "AudioClip", "length": 96, "samples": "Music/Loops/Nowhere"})");
    Write("Music/Meadows/Mystic.json", R"({"kind": "AudioClip", "length": 96, "samples": "../../secret"})");

    auto base = Assets::Load<AudioClip>("Music/Meadows/Base");
    ASSERT_TRUE(base);
    EXPECT_EQ(base->dataFile(), (folder_ / "assets" / "Music/Loops/Meadows.wav").string());
    // The clip is the JSON's: the loop's own rate, length and channels do not show.
    EXPECT_DOUBLE_EQ(base->lengthAsDouble(), 96.0);
    EXPECT_EQ(base->frequency(), 44100);
    EXPECT_EQ(base->channels(), 2);
    // The count comes from the JSON's length and rate, 96 times 44100 or 4233600, not from the
    // 88200 frames of the loop.
    EXPECT_EQ(base->samples(), 96 * 44100);
    EXPECT_EQ(base->loadState(), AudioDataLoadState::Loaded);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);

    // A loop that is missing or outside the assets: one error naming file and field, a silent clip.
    for (const char* name : {"Music/Meadows/Action", "Music/Meadows/Mystic"}) {
        // The log is not cleared between the two clips, so the new error is measured as a
        // difference.
        const int before = log_.Count(LogLevel::Error);
        auto clip = Assets::Load<AudioClip>(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_TRUE(clip->dataFile().empty()) << name;
        EXPECT_DOUBLE_EQ(clip->lengthAsDouble(), 96.0);
        EXPECT_EQ(log_.Count(LogLevel::Error), before + 1) << name;
        // The part after the last slash is cut out, so "Music/Meadows/Action" looks for
        // "Action.json".
        EXPECT_TRUE(log_.Contains(std::string(name).substr(std::string(name).rfind('/') + 1) + ".json")) << name;
        EXPECT_TRUE(log_.Contains("field 'samples'")) << name;
    }
}

TEST_F(AudioClipAssets, AsynchronousLoadFinishesOnALaterFrame) {
    Write("Ambiance/Meadows.json", R"({"kind": "AudioClip", "length": 30})");
    auto request = Assets::LoadAsync<AudioClip>("Ambiance/Meadows");
    EXPECT_FALSE(request->isDone());
    Frames(1);
    ASSERT_TRUE(request->isDone());
    auto clip = Assets::Result<AudioClip>(*request);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 30);
    EXPECT_EQ(clip->channels(), 2); // defaults
    EXPECT_EQ(clip->frequency(), 44100);
}

TEST_F(AudioClipAssets, BadClipDataIsOneErrorNamingFileAndField) {
    struct Case {
        const char* asset;
        const char* json;
        const char* field;
    };
    // Where another field is on trial the length is a valid 1, so the single error expected can
    // only concern the field named beside it.
    const Case cases[] = {
        {"NoLength", R"({"kind": "AudioClip"})", "'length'"},
        {"Negative", R"({"kind": "AudioClip", "length": -1})", "'length'"},
        {"TextLength", R"({"kind": "AudioClip", "length": "long"})", "'length'"},
        {"ZeroRate", R"({"kind": "AudioClip", "length": 1, "frequency": 0})", "'frequency'"},
        {"Channels", R"({"kind": "AudioClip", "length": 1, "channels": 99})", "'channels'"},
        {"Preload", R"({"kind": "AudioClip", "length": 1, "preloadAudioData": "yes"})", "'preloadAudioData'"},
    };
    for (const Case& c : cases) {
        Write(std::string("Bad/") + c.asset + ".json", c.json);
        log_.Clear();
        EXPECT_FALSE(Assets::Load<AudioClip>(std::string("Bad/") + c.asset)) << c.asset;
        ASSERT_EQ(log_.Count(LogLevel::Error), 1) << c.asset;
        EXPECT_TRUE(log_.Contains(std::string(c.asset) + ".json")) << c.asset;
        EXPECT_TRUE(log_.Contains(c.field)) << c.asset;
    }
}

// A file that is there but cannot be read as a clip must give an error naming it, not pass for a
// missing path.
TEST_F(AudioClipAssets, OtherSoundFormatsAreRefusedByName) {
    Write("Music/Theme.ogg", "OggS not really");
    // The suffix keeps the zero bytes in the literal. After a proper RIFF/WAVE start the bytes end
    // in a chunk id with no size, so no fmt chunk can be read.
    Write("Sfx/Broken.wav", "RIFF\x10\0\0\0WAVEjunk"s);
    EXPECT_FALSE(Assets::Load<AudioClip>("Music/Theme"));
    EXPECT_EQ(log_.Count(LogLevel::Error, "Theme.ogg"), 1);
    EXPECT_TRUE(log_.Contains("not supported"));
    EXPECT_FALSE(Assets::Load<AudioClip>("Sfx/Broken"));
    EXPECT_EQ(log_.Count(LogLevel::Error, "Broken.wav"), 1);
}

TEST_F(AudioClipAssets, DataLoadStatesFollowTheCalls) {
    Write("Lazy.json", R"({"kind": "AudioClip", "length": 2, "preloadAudioData": false})");
    Write("Background.json",
          R"({"kind": "AudioClip", "length": 2, "preloadAudioData": false, "loadInBackground": true})");

    auto lazy = Assets::Load<AudioClip>("Lazy");
    ASSERT_TRUE(lazy);
    EXPECT_EQ(lazy->loadState(), AudioDataLoadState::Unloaded);
    EXPECT_TRUE(lazy->LoadAudioData());
    EXPECT_EQ(lazy->loadState(), AudioDataLoadState::Loaded);
    EXPECT_TRUE(lazy->UnloadAudioData());
    EXPECT_EQ(lazy->loadState(), AudioDataLoadState::Unloaded);

    auto background = Assets::Load<AudioClip>("Background");
    ASSERT_TRUE(background);
    // True means only that loading has begun: the state stays Loading until a frame has run. The
    // lazy clip above, without loadInBackground, is loaded by the time the call returns.
    EXPECT_TRUE(background->LoadAudioData());
    EXPECT_EQ(background->loadState(), AudioDataLoadState::Loading);
    Frames(1);
    EXPECT_EQ(background->loadState(), AudioDataLoadState::Loaded);
}

TEST_F(AudioClipAssets, DataThatVanishedFailsToLoad) {
    Write("Sfx/Gone.wav", PcmWav(2, 44100, 16, 441));
    auto clip = Assets::Load<AudioClip>("Sfx/Gone");
    ASSERT_TRUE(clip);
    // The data is let go while the file still exists, so that the next LoadAudioData has something
    // to fetch and meets the missing file. The clip object itself lives on, and the failure shows
    // in its state.
    clip->UnloadAudioData();
    std::filesystem::remove(folder_ / "assets/Sfx/Gone.wav");
    EXPECT_FALSE(clip->LoadAudioData());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Failed);
    EXPECT_EQ(log_.Count(LogLevel::Error, "AudioClip 'Gone'"), 1);
}
