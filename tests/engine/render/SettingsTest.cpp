// Quality levels, screen modes and render settings kept per engine.

#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

#include <stdexcept>

using namespace engine;

namespace {

using SettingsTest = brisal::test::EngineTest;

// Shows which value wins: the latest of a level switch and a setter. Both directions are tried,
// first a setter followed by a switch, then setters after it.
TEST_F(SettingsTest, SwitchingTheLevelTakesItsPresetValues) {
    // Six names give the levels 0 to 5, and a new engine starts on the last of them.
    ASSERT_EQ(QualitySettings::names().size(), 6u);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);

    // A value no preset is expected to hold, so the 15 read below can only come from level 0.
    QualitySettings::SetShadowDistance(999);
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
    EXPECT_EQ(QualitySettings::shadowDistance(), 15.0f) << "the level's value replaces the one set by hand";
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 1);

    // Values set afterwards stick until the next switch.
    QualitySettings::SetLodBias(6);
    QualitySettings::SetMasterTextureLimit(2);
    EXPECT_EQ(QualitySettings::lodBias(), 6.0f);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 2);
    // Replaces both values set by hand: the bias goes from 6 to 1 and the texture limit from 2 to
    // 0.
    QualitySettings::SetQualityLevel(3);
    EXPECT_EQ(QualitySettings::lodBias(), 1.0f);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 0);
}

// Each setter deals with a bad value in its own way, and each logs one error.
TEST_F(SettingsTest, OutOfRangeValuesAreReported) {
    QualitySettings::SetQualityLevel(11);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5) << "clamped to the last level";
    EXPECT_EQ(log_.Count(LogLevel::Error, "level 11 is out of range 0..5"), 1);

    QualitySettings::SetVSyncCount(1);
    // Unlike the level, this is refused, not clamped: the 1 set just before stays.
    QualitySettings::SetVSyncCount(7);
    EXPECT_EQ(QualitySettings::vSyncCount(), 1);
    QualitySettings::SetAntiAliasing(3);
    EXPECT_EQ(QualitySettings::antiAliasing(), 2);
    // One each for the level, the vertical sync and the anti-aliasing.
    EXPECT_EQ(log_.Count(LogLevel::Error), 3);

    // The current level was 5, which a list of one no longer has, so it has to move to 0.
    QualitySettings::SetLevels({{"Only"}});
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::names(), std::vector<std::string>{"Only"});
}

TEST_F(SettingsTest, ScreenModesAndRenderBuffers) {
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1920, 1080, 60}));
    Screen::SetResolution(1280, 720, FullScreenMode::ExclusiveFullScreen, 50);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1280, 720, 50}));
    EXPECT_TRUE(Screen::fullScreen());
    // Only the mode is set here; the size chosen above is meant to stay.
    Screen::SetFullScreen(false);
    EXPECT_EQ(Screen::fullScreenMode(), FullScreenMode::Windowed);

    // A width of 0 refuses the whole call, so the screen keeps its 1280.
    Screen::SetResolution(0, 720, true);
    EXPECT_EQ(log_.Count(LogLevel::Error, "0x720"), 1);
    EXPECT_EQ(Screen::width(), 1280);

    // Given largest first, so the order read back shows that the list was sorted.
    Screen::SetResolutions({{1920, 1080, 60}, {800, 600, 60}});
    EXPECT_EQ(Screen::resolutions().front().width, 800) << "smallest first";

    // 0.8 is taken as it is, while 2.0 is held to 1. The one call counts as one resize, though it
    // sets two scales.
    Screen::ResizeRenderBuffers(0.8f, 2.0f);
    EXPECT_EQ(Screen::renderBufferWidthScale(), 0.8f);
    EXPECT_EQ(Screen::renderBufferHeightScale(), 1.0f);
    EXPECT_EQ(Screen::renderBufferResizeCount(), 1);

    ASSERT_EQ(Screen::displays().size(), 1u);
    // Displays count from 0, so with a single display index 1 is already past the end.
    Screen::ActivateDisplay(1);
    EXPECT_EQ(log_.Count(LogLevel::Error, "no display 1"), 1);
}

TEST_F(SettingsTest, EachEngineReadsItsOwnScreen) {
    // The render world is kept between reads: an engine made inside another, or where an ended
    // one stood, must still read its own.
    Screen::SetResolution(640, 480, false);
    {
        // Becomes the current engine at once and gives way to the outer one at the closing brace.
        Engine inner;
        EXPECT_EQ(Screen::width(), 1920);
        Screen::SetResolution(800, 600, false);
        EXPECT_EQ(Screen::width(), 800);
    }
    EXPECT_EQ(Screen::width(), 640);
    for (int i = 0; i < 3; ++i) {
        MakeEngine({}); // most often given the memory of the engine it replaces
        EXPECT_EQ(Screen::width(), 1920) << i;
        // The width differs in each round, 320, 321, 322, so a value left from an earlier engine
        // could not pass for this one's.
        Screen::SetResolution(320 + i, 200, false);
        EXPECT_EQ(Screen::width(), 320 + i);
    }
}

TEST_F(SettingsTest, FogAndEnvironmentRefreshes) {
    EXPECT_FALSE(RenderSettings::fog());
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    // Called twice in a row without a frame between, and both must count: requests are not merged.
    DynamicGI::UpdateEnvironment();
    DynamicGI::UpdateEnvironment();
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::Linear);
    EXPECT_EQ(DynamicGI::updateEnvironmentCount(), 2);

    MakeEngine({});
    EXPECT_FALSE(RenderSettings::fog()) << "a new engine starts from the defaults";
    EXPECT_EQ(DynamicGI::updateEnvironmentCount(), 0);
}

// The settings live in the running engine's render world; with no engine there is none to read,
// which is the caller's fault rather than a quiet stand-in.
TEST(SettingsWithoutAnEngineTest, ReadingThemIsAnError) {
    // This test uses no fixture, so nothing makes an engine for it. The check also stops it if an
    // earlier test left one running, since the reads below would then succeed.
    ASSERT_EQ(Engine::TryCurrent(), nullptr);
    EXPECT_THROW(QualitySettings::GetQualityLevel(), std::logic_error);
    EXPECT_THROW(Screen::width(), std::logic_error);
}

} // namespace
