// The first-run quality set-up and its preferences.

#include "tests/core/options/OptionsFixture.h"

#include "core/options/IntroQualitySettings.h"

#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"

namespace brisal::test {
namespace {

using engine::Preferences;
using engine::Screen;

// Starts the component under controlled conditions: the preferences and the list of screen modes
// are seeded first, then the component is added to a new object and one frame lets it run. The
// assertions read the result back from the screen, the preferences and the quality level. These
// are shared static state, so whatever a test depends on has to be set before that frame.
class IntroQualitySettingsTest : public OptionsTest {};

TEST_F(IntroQualitySettingsTest, FirstRunTakesTheLargestModeAndStoresItsChoices) {
    Screen::SetResolutions({{1280, 720, 60}, {2560, 1440, 60}});
    // A small windowed mode to begin with, so the width of 2560 and the full screen below can only
    // come from the component.
    Screen::SetResolution(800, 600, false);
    engine::GameObject::Create("Quality")->AddComponent<IntroQualitySettings>();
    Frames(1);

    EXPECT_EQ(Screen::width(), 2560);
    EXPECT_TRUE(Screen::fullScreen());
    // The stored value is an index into the mode list: the larger of the two modes sits at 1.
    EXPECT_EQ(Preferences::GetInt("ResolutionSetting"), 1);
    EXPECT_EQ(Preferences::GetInt("FirstTime"), 1);
    EXPECT_EQ(Preferences::GetInt("GetPrimaryDisplay"), 1);
    EXPECT_EQ(Preferences::GetInt("SkipIntro"), 1);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 5);
    EXPECT_EQ(IntroQualitySettings::ReveduvMaxTextureQuality, 11);
    // A second start finds the intro seen; the scene it would skip to is not in this build.
    engine::GameObject::Create("Quality again")->AddComponent<IntroQualitySettings>();
    Frames(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "the scene \"Loading\" is not in the build"), 1);
}

TEST_F(IntroQualitySettingsTest, AStoredModeBeyondTheLastIsPulledBackAndStoredAgain) {
    Preferences::SetInt("FirstTime", 1);
    // With two modes the last index is 1, so 7 becomes 1 and selects the 1600 wide mode.
    Preferences::SetInt("ResolutionSetting", 7);
    Preferences::SetInt("GeneralQuality", 2);
    Screen::SetResolutions({{1280, 720, 60}, {1600, 900, 60}});
    engine::GameObject::Create("Quality")->AddComponent<IntroQualitySettings>();
    Frames(1);
    EXPECT_EQ(Preferences::GetInt("ResolutionSetting"), 1);
    EXPECT_EQ(Screen::width(), 1600);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
}

TEST_F(IntroQualitySettingsTest, NoScreenModesLeaveTheScreenAlone) {
    Screen::SetResolutions({});
    Screen::SetResolution(1024, 768, false);
    engine::GameObject::Create("Quality")->AddComponent<IntroQualitySettings>();
    Frames(1);
    EXPECT_EQ(Screen::width(), 1024);
    EXPECT_EQ(Preferences::GetInt("FirstTime"), 1);
}

TEST_F(IntroQualitySettingsTest, TheDisplayIndexFallsBackToTheFirstDisplay) {
    // The list already holds one display, so these two get the indices 1 and 2; index 3 is then
    // the first one out of range and is stored as 0.
    Screen::displays().push_back(engine::Display{2560, 1440, 2560, 1440, false});
    Screen::displays().push_back(engine::Display{0, 0, 0, 0, false});
    EXPECT_EQ(IntroQualitySettings::GetBiggestMonitor(), 1);
    IntroQualitySettings::SetMonitorIndex(2);
    EXPECT_EQ(Preferences::GetInt(IntroQualitySettings::kDisplayIndexKey), 2);
    IntroQualitySettings::SetMonitorIndex(3);
    EXPECT_EQ(Preferences::GetInt(IntroQualitySettings::kDisplayIndexKey), 0);
}

} // namespace
} // namespace brisal::test
