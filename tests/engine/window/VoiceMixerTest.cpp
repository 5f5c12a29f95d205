// The audio device's mixing: WAVE data decoded to stereo at the device's rate and brought to one
// peak, voices added from their playback position at their volume and pitch, looping or ending
// with the clip, and the sum limited without clipping.

#include "engine/window/ClipSamples.h"
#include "engine/window/VoiceMixer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

using engine::ClipSamples;
using engine::StereoSamples;
using engine::VoiceMixer;

// Emits the low byte first, the little-endian order RIFF fields use, by shifting rather than
// copying memory, so the host's byte order does not matter: 0x1234 goes out as 34 12.
void Put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8));
}
// Low half first through Put16, which keeps all four bytes little-endian.
void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A 16-bit PCM file of `channels` with the given samples (interleaved).
void WriteWav(const std::string& path, int rate, int channels, const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    // Counts interleaved samples, not frames, at two bytes each: the four stereo samples below
    // make 8 bytes but only 2 frames.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk's header make 36, plus the samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::int16_t s : samples)
        Put16(out, static_cast<std::uint16_t>(s));
}

TEST(ClipSamplesTest, DecodesMonoAndStereoPcmAtTheDeviceRate) {
    brisal::test::TempFolder folder;
    const std::string mono = (folder / "mono.wav").string();
    WriteWav(mono, 24000, 1, std::vector<std::int16_t>(2400, 16384)); // 0.1 s at half scale
    StereoSamples out;
    std::string error;
    ASSERT_TRUE(ClipSamples::DecodeWav(mono, 48000, out, error)) << error;
    // 2400 frames at 24000 Hz last 0.1 s, which takes 4800 frames at 48000 Hz.
    EXPECT_EQ(out.FrameCount(), 4800u);
    // Frames are interleaved left, right, so indexes 100 and 101 are the two channels of frame 50;
    // the mono value 16384 / 32768 = 0.5 must reach both.
    EXPECT_FLOAT_EQ(out.frames[100], 0.5f);
    EXPECT_FLOAT_EQ(out.frames[101], 0.5f);

    const std::string stereo = (folder / "stereo.wav").string();
    WriteWav(stereo, 48000, 2, {32767, -32768, 0, 16384});
    ASSERT_TRUE(ClipSamples::DecodeWav(stereo, 48000, out, error)) << error;
    // `out` still held the 4800 mono frames, so a count of 2 also shows that decoding replaces
    // earlier contents.
    ASSERT_EQ(out.FrameCount(), 2u);
    // 32767 / 32768 falls just short of 1, hence the tolerance, while -32768 gives exactly -1.
    EXPECT_NEAR(out.frames[0], 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(out.frames[1], -1.0f);
    EXPECT_FLOAT_EQ(out.frames[3], 0.5f);

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // decoder opens it.
    std::ofstream(folder / "text.wav") << "not a sound";
    EXPECT_FALSE(ClipSamples::DecodeWav((folder / "text.wav").string(), 48000, out, error));
    EXPECT_NE(error.find("not a WAVE file"), std::string::npos) << error;
}

TEST(VoiceMixerTest, AddsVoicesFromTheirPositionAtVolumeAndPitch) {
    StereoSamples ramp;
    // At 10 frames a second, frame i starts at i / 10 s and its left sample has that same value,
    // so expected values read as positions in seconds.
    ramp.rate = 10;
    for (int i = 0; i < 10; ++i)
        ramp.frames.insert(ramp.frames.end(), {static_cast<float>(i) / 10.0f, 1.0f});

    struct Case {
        const char* what;
        double start;
        float volume, pitch;
        bool loop;
        std::vector<float> left; // expected left channel of 4 frames
        std::size_t clipFrames = 0; // a clip longer than its samples, which repeat through it
    };
    // In the last two cases 2.3 s is frame 23, which reads sample 23 - 20 = 3. Frame 25 is the
    // clip's end: without looping silence follows, with looping sample 0 does, not sample 5.
    const std::vector<Case> cases = {
        {"from 0.2 s at half volume", 0.2, 0.5f, 1.0f, false, {0.1f, 0.15f, 0.2f, 0.25f}},
        {"twice as fast", 0.0, 1.0f, 2.0f, false, {0.0f, 0.2f, 0.4f, 0.6f}},
        {"ends with the clip", 0.8, 1.0f, 1.0f, false, {0.8f, 0.9f, 0.0f, 0.0f}},
        {"loops round", 0.8, 1.0f, 1.0f, true, {0.8f, 0.9f, 0.0f, 0.1f}},
        {"silent at volume 0", 0.0, 0.0f, 1.0f, false, {0.0f, 0.0f, 0.0f, 0.0f}},
        {"samples repeat through a longer clip", 0.8, 1.0f, 1.0f, false, {0.8f, 0.9f, 0.0f, 0.1f}, 25},
        {"a longer clip ends at its own end", 2.3, 1.0f, 1.0f, false, {0.3f, 0.4f, 0.0f, 0.0f}, 25},
        {"a longer clip loops at its own end", 2.3, 1.0f, 1.0f, true, {0.3f, 0.4f, 0.0f, 0.1f}, 25},
    };
    for (const Case& c : cases) {
        std::vector<float> out(8, 0.0f);
        // The ramp is shared by all cases, so the length is set each time, or 25 would carry over
        // into a case that wants 0.
        ramp.clipFrames = c.clipFrames;
        VoiceMixer::AddVoice(ramp, c.start, c.volume, c.pitch, c.loop, 4, out);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(out[i * 2], c.left[i], 1e-5f) << c.what << ", frame " << i;
    }
}

TEST(ClipSamplesTest, EveryClipIsBroughtToOnePeakSilenceStaysSilent) {
    struct Case {
        const char* what;
        std::vector<float> frames;
        std::vector<float> want;
    };
    // Expected values are fractions of the peak, so they hold if the constant changes: with a
    // largest magnitude of 0.2, the sample 0.1 becomes p / 2.
    const float p = ClipSamples::kPeak;
    const std::vector<Case> cases = {
        {"a quiet click is raised", {0.1f, -0.2f, 0.05f, 0.0f}, {p / 2, -p, p / 4, 0.0f}},
        {"a loud thud is lowered", {1.0f, 0.5f, -0.25f, -1.0f}, {p, p / 2, -p / 4, -p}},
        {"silence stays silent", {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        StereoSamples samples;
        samples.frames = c.frames;
        ClipSamples::Normalize(samples, p);
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_NEAR(samples.frames[i], c.want[i], 1e-6f) << c.what << ", sample " << i;
    }
}

TEST(VoiceMixerTest, TheSumBendsTowardsFullScaleWithoutPassingIt) {
    EXPECT_EQ(VoiceMixer::Limit(0.5f), 0.5f) << "a quiet mix passes as it is";
    EXPECT_EQ(VoiceMixer::Limit(-0.8f), -0.8f);
    float last = 0.8f;
    for (float s : {0.9f, 1.0f, 1.2f, 1.5f}) {
        const float limited = VoiceMixer::Limit(s);
        // Strictly greater, so a plain clamp would fail: 1.2 and 1.5 would both give 1.0.
        EXPECT_GT(limited, last) << "louder stays louder at " << s;
        EXPECT_LE(limited, 1.0f) << "never past full scale at " << s;
        EXPECT_EQ(VoiceMixer::Limit(-s), -limited) << "both ways alike at " << s;
        last = limited;
    }
    // Only the bound is checked this far out, where float rounding may leave no room for further
    // growth.
    EXPECT_LE(VoiceMixer::Limit(40.0f), 1.0f);
}

} // namespace
