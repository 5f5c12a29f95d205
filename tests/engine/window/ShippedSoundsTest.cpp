// The sound clips shipped as WAVE files (made by scripts/make_sounds.py): the asset loader reads
// each one, not a JSON description left beside it, the clip's sample count is exactly the file's
// (so the headless clocks that time sounds by length are the ones the JSON gave), and the audio
// device has something to play; the long clips that stay JSON name a loop that is there.

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavHeader.h"
#include "engine/base/Log.h"
#include "engine/window/ClipSamples.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(ShippedSoundsTest, EveryWaveClipLoadsAsItselfWithItsFramesAndIsHeard) {
    const fs::path assets = fs::path(brisal::test::DataFolder()) / "assets";
    engine::AssetCache cache(brisal::test::DataFolder());
    int clips = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".wav")
            continue;
        ++clips;
        fs::path stem = entry.path();
        stem.replace_extension();
        const std::string name = fs::relative(stem, assets).generic_string();
        // A JSON file of the same name would win over the WAVE file and silence it.
        EXPECT_FALSE(fs::exists(stem.string() + ".json")) << name << " has both a .json and a .wav";

        engine::WavInfo info;
        std::string error;
        ASSERT_TRUE(engine::ReadWavFile(entry.path().string(), info, error)) << name << ": " << error;
        auto clip = std::dynamic_pointer_cast<engine::AudioClip>(cache.Load(name));
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->dataFile(), entry.path().string()) << name;
        EXPECT_EQ(static_cast<std::uint64_t>(clip->samples()), info.frames) << name;

        engine::StereoSamples samples;
        ASSERT_TRUE(engine::ClipSamples::DecodeWav(entry.path().string(), info.sampleRate, samples, error))
            << name << ": " << error;
        float peak = 0;
        for (float v : samples.frames)
            peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f) << name << " is silent";
        EXPECT_LT(peak, 1.0f) << name << " clips";
    }
    EXPECT_GT(clips, 0) << "no .wav clip under " << assets;
}

// The long clips stay JSON and name a loop; a wrong name would leave them silent in the window.
TEST(ShippedSoundsTest, EveryLongClipFindsTheLoopItNames) {
    const fs::path assets = fs::path(brisal::test::DataFolder()) / "assets";
    engine::AssetCache cache(brisal::test::DataFolder());
    engine::LogCapture log;
    int looped = 0;
    for (const char* folder : {"Music", "Ambiance"})
        for (const auto& entry : fs::recursive_directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json")
                continue;
            fs::path stem = entry.path();
            stem.replace_extension();
            const std::string name = fs::relative(stem, assets).generic_string();
            auto clip = std::dynamic_pointer_cast<engine::AudioClip>(cache.Load(name));
            ASSERT_TRUE(clip) << name;
            EXPECT_FALSE(clip->dataFile().empty()) << name << " names no loop that exists";
            EXPECT_GT(clip->lengthAsDouble(), 15.0) << name;
            ++looped;
        }
    EXPECT_GT(looped, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// A switch of music layers, or a walk into another region, is only heard when the loops differ:
// every layer of every region and every region's ambiance repeats a sound of its own.
TEST(ShippedSoundsTest, EveryMusicLayerAndAmbianceRepeatsALoopOfItsOwn) {
    const fs::path assets = fs::path(brisal::test::DataFolder()) / "assets";
    engine::AssetCache cache(brisal::test::DataFolder());
    std::map<std::string, std::string> clipOfSound; // the loop's bytes -> the first clip playing it
    int clips = 0;
    for (const char* folder : {"Music", "Ambiance"})
        for (const auto& entry : fs::recursive_directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json")
                continue;
            fs::path stem = entry.path();
            stem.replace_extension();
            const std::string name = fs::relative(stem, assets).generic_string();
            auto clip = std::dynamic_pointer_cast<engine::AudioClip>(cache.Load(name));
            ASSERT_TRUE(clip) << name;
            ASSERT_FALSE(clip->dataFile().empty()) << name;
            std::ifstream in(clip->dataFile(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_FALSE(bytes.empty()) << clip->dataFile();
            auto [at, added] = clipOfSound.emplace(bytes, name);
            EXPECT_TRUE(added) << name << " sounds the same as " << at->second;
            ++clips;
        }
    // Eight music regions of six layers, and the ambiances.
    EXPECT_GE(clips, 8 * 6 + 7);
}

} // namespace
