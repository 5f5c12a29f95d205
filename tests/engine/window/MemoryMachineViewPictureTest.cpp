// What a player sees while a memory machine types, drawn by the built brisal under a virtual
// display: the camera follows Rovuza to his mark above the keys (or, in the moon, holds one of the
// machine's shots), and the machine fills the middle of the picture, its carriage and page above
// the keys and, on the regions' machines, a typing arm on each side of the page.

#include "engine/window/PngFile.h"
#include "tests/engine/window/Screenshots.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace {

using brisal::test::CountPixels;
using brisal::test::Rgb;
using engine::PngImage;

// The colours hold in Meadows' sun, the Pink Hills' pink light and the moon's sand light alike.
// The body's red enamel: red well above green and blue.
bool Body(const Rgb& p) {
    return p.r > 130 && p.g < 70 && p.b < 70 && p.r > 2 * p.g;
}
// The arms' brass: warm, blue far below red.
bool Arm(const Rgb& p) {
    return p.r > 150 && p.g > 80 && p.b < 90 && p.r - p.b > 100;
}
// The carriage's near black.
bool Carriage(const Rgb& p) {
    return p.r < 70 && p.g < 70 && p.b < 70;
}
// The page: bright in every channel, whatever tint the region's light gives it.
bool Page(const Rgb& p) {
    return p.r > 120 && p.g > 120 && p.b > 120 && p.r + p.g + p.b > 480;
}

struct Machine {
    const char* name;
    const char* log;      // the start of the machine's log lines ("<log> Active", "<log> Completed")
    const char* progress; // the progress store the run starts from
    const char* settings; // the settings store, or none
    const char* script;   // in data/scripts
    int frame;            // a frame while the machine types
    bool armsAndPage;     // the moon's machine has no typing arms, and its sand light tints the
                          // page like the hall's walls
};

void PrintTo(const Machine& machine, std::ostream* out) {
    *out << machine.name;
}

// The stores are those of the flows that play these scripts (meadows-memory.flow, the first run of
// pinkhills-memories.flow, the last run of desert-moon-hall.flow). Meadows' machine types from
// about frame 2430 to 2790, the brook's from about 1260 to 1620; the moon's narrates from about
// 5350, over its first shot.
const std::array<Machine, 3> kMachines{{
    {"MemoryMachine", "[MemoryMachineController] MemoryMachine",
     "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#RovuzaMainObject%1#RovuzaLight%1#"
     "3. Meadows_EnterMachine_(6.0, 0.5, 7.0)%1#3. Meadows_InMachine_(6.0, 0.5, 11.5)%1#\n",
     nullptr, "meadows-memory.txt", 2700, true},
    {"BrookMemory", "[MemoryMachineController] BrookMemory",
     "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%4#RovuzaMainObject%1#RovuzaLight%1#finishedTutorial%1#"
     "PlayerLocation%8+0+33.5#PlayerRotation%0+0+0#\n",
     "Init%1#\n#controlsOptions%1#currentControls%1#\n", "pinkhills-memories.txt", 1500, true},
    {"MoonMemoryMachine", "[MoonMemoryMachineController] MoonMemoryMachine",
     "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%7#RovuzaMainObject%1#RovuzaLight%1#"
     "7. Desert_ScorpionGuard_(-15.0, 0.0, -14.0)%1#PlayerLocation%-26+0+-16#PlayerRotation%0+0+0#\n",
     "Init%1#\n#controlsOptions%1#currentControls%1#\n", "desert-moon-cart.txt", 5400, false},
}};

class MemoryMachineViewPictureTest : public brisal::test::ScreenshotFixture<::testing::TestWithParam<Machine>> {};

// The machines were a small plate (Meadows) or nothing at all (the Pink Hills, the moon), with
// Rovuza in front of where they stood: the picture held the meadow and a light, or Reduze's back. The
// subtitles' box lies across the picture from 420 of 720 down; the keys, the page and both arms must show
// above it.
TEST_P(MemoryMachineViewPictureTest, TheMachineFillsTheMiddleAboveTheSubtitles) {
    const Machine& machine = GetParam();
    const brisal::test::ScreenshotRun shot =
        Shoot(machine.name, machine.progress, machine.settings, machine.script, machine.frame);
    ASSERT_TRUE(shot.read) << shot.readError << "\n" << shot.output;
    const std::string log = machine.log;
    ASSERT_NE(shot.output.find(log + " Active"), std::string::npos) << shot.output;
    ASSERT_EQ(shot.output.find(log + " Completed"), std::string::npos)
        << "the picture must be of the running machine\n"
        << shot.output;
    const PngImage& image = shot.image;
    ASSERT_EQ(image.width, 1280);

    EXPECT_GT(CountPixels(image, 440, 340, 840, 420, Body), 4000) << "the body under the keys";
    EXPECT_GT(CountPixels(image, 440, 260, 840, 350, Carriage), 4000) << "the carriage above the keys";
    if (!machine.armsAndPage)
        return;
    EXPECT_GT(CountPixels(image, 560, 200, 720, 300, Page), 6000) << "the page above the carriage";
    EXPECT_GT(CountPixels(image, 440, 240, 640, 360, Arm), 400) << "the left arm";
    EXPECT_GT(CountPixels(image, 640, 240, 840, 360, Arm), 400) << "the right arm";
}

INSTANTIATE_TEST_SUITE_P(Machines, MemoryMachineViewPictureTest, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<Machine>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
