// What a player sees while a memory machine types, drawn by the built brisal under a virtual
// display: the camera follows Rovuza to his mark above the keys (or, in the moon, holds one of the
// machine's two shots), and the machine fills the middle of the picture, its carriage and page above
// the keys and a typing arm on each side of the page.

#include "engine/window/PngFile.h"
#include "tests/engine/window/Screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

using brisal::test::CountPixels;
using brisal::test::PixelAt;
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
// The arms' brass under the moon's sand light, which warms the keys and the page as much as brass
// is warm elsewhere: only the brass keeps almost no blue, and green above half its red (the
// body's red has far less).
bool ArmInSandLight(const Rgb& p) {
    return p.r > 150 && p.b < 25 && p.r - p.g > 50 && 2 * p.g > p.r;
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
    const char* script;   // in data/scripts, or the text of the script itself (kLateActivate)
    int frame;            // a frame while the machine types
    int strokeFrame;      // a frame of the same view a stroke later, the arms elsewhere; 0: none
    int lateFrame;        // a frame late in the same view, after the camera's drift; 0: none
    bool (*arm)(const Rgb&);
    bool page;            // the page measured: the moon's sand light tints it like the hall's walls
};

void PrintTo(const Machine& machine, std::ostream* out) {
    *out << machine.name;
}

const char* const kMoonProgress =
    "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%7#RovuzaMainObject%1#RovuzaLight%1#"
    "7. Desert_ScorpionGuard_(-15.0, 0.0, -14.0)%1#PlayerLocation%-26+0+-16#PlayerRotation%0+0+0#\n";
const char* const kKeyboard = "Init%1#\n#controlsOptions%1#currentControls%1#\n";

// The cart run of desert-moon-cart.txt with Rovuza's activate button pressed a second later: the
// moon machine's first shot is drawn at random, and this draw falls on the other shot.
const char* const kLateActivate = "3s key down Space\n3.2s key up Space\n5s key down Return\n5.1s key up Return\n"
                                  "20s key down W\n22s key up W\n63s key down D\n64.5s key up D\n"
                                  "87s mouse move 1490 180\n87.5s mouse down 0\n87.6s mouse up 0\n150s quit\n";

// The stores are those of the flows that play these scripts (meadows-memory.flow, the first run of
// pinkhills-memories.flow, the last run of desert-moon-hall.flow). Meadows' machine types from
// about frame 2430 to 2790, the brook's from about 1260 to 1620. The moon's narrates for 5 s over
// one of its two shots, from about frame 5300 (the front shot) or, activated a second later, 5360
// (the one from the north-east): the first two frames of each lie early in the narration, 0.4 s,
// a stroke, apart; the third late in it, when the camera has drifted.
const std::array<Machine, 4> kMachines{{
    {"MemoryMachine", "[MemoryMachineController] MemoryMachine",
     "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#RovuzaMainObject%1#RovuzaLight%1#"
     "3. Meadows_EnterMachine_(6.0, 0.5, 7.0)%1#3. Meadows_InMachine_(6.0, 0.5, 11.5)%1#\n",
     nullptr, "meadows-memory.txt", 2700, 0, 0, Arm, true},
    {"BrookMemory", "[MemoryMachineController] BrookMemory",
     "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%4#RovuzaMainObject%1#RovuzaLight%1#finishedTutorial%1#"
     "PlayerLocation%8+0+33.5#PlayerRotation%0+0+0#\n",
     kKeyboard, "pinkhills-memories.txt", 1500, 0, 0, Arm, true},
    {"MoonShotNorth", "[MoonMemoryMachineController] MoonMemoryMachine", kMoonProgress, kKeyboard,
     "desert-moon-cart.txt", 5420, 5444, 5580, ArmInSandLight, false},
    {"MoonShotNorthEast", "[MoonMemoryMachineController] MoonMemoryMachine", kMoonProgress, kKeyboard,
     kLateActivate, 5480, 5504, 5640, ArmInSandLight, false},
}};

class MemoryMachineViewPictureTest : public brisal::test::ScreenshotFixture<::testing::TestWithParam<Machine>> {
protected:
    // The picture of `frame`, taken while the machine runs; false (and the test failed) when
    // there is none.
    bool ShootRunning(const Machine& machine, int frame, PngImage& image) {
        const std::string folder = std::string(machine.name) + "-" + std::to_string(frame);
        const brisal::test::ScreenshotRun shot = machine.script == kLateActivate
                                                     ? ShootOwnScript(folder, machine, frame)
                                                     : Shoot(folder, machine.progress, machine.settings,
                                                             machine.script, frame);
        const std::string log = machine.log;
        const bool running = shot.output.find(log + " Active") != std::string::npos &&
                             shot.output.find(log + " Completed") == std::string::npos;
        EXPECT_TRUE(shot.read) << shot.readError << "\n" << shot.output;
        EXPECT_TRUE(running) << "the picture must be of the running machine\n" << shot.output;
        image = shot.image;
        return shot.read && running && image.width == 1280;
    }

    brisal::test::ScreenshotRun ShootOwnScript(const std::string& folder, const Machine& machine, int frame) {
        const std::filesystem::path saves = saves_.Path() / folder;
        brisal::test::WriteTextFile(saves / "Serializer" / "Profile", machine.progress);
        brisal::test::WriteTextFile(saves / "SerializerSystem" / "Profile", machine.settings);
        brisal::test::WriteTextFile(saves / "script.txt", machine.script);
        return brisal::test::TakeScreenshot(display_, saves, (saves / "script.txt").string(), frame);
    }
};

// The machines were a small plate (Meadows) or nothing at all (the Pink Hills, the moon), with
// Rovuza in front of where they stood: the picture held the meadow and a light, or Reduze's back;
// the moon's had no arms, and its front shot stood in the hall's wall, the camera's drift carrying
// it behind the wall. The subtitles' box lies across the picture from 420 of 720 down; the keys, the
// page and both arms must show above it.
TEST_P(MemoryMachineViewPictureTest, TheMachineFillsTheMiddleAboveTheSubtitles) {
    const Machine& machine = GetParam();
    PngImage image;
    ASSERT_TRUE(ShootRunning(machine, machine.frame, image));

    EXPECT_GT(CountPixels(image, 440, 340, 840, 420, Body), 4000) << "the body under the keys";
    EXPECT_GT(CountPixels(image, 440, 260, 840, 350, Carriage), 4000) << "the carriage above the keys";
    if (machine.page) {
        EXPECT_GT(CountPixels(image, 560, 200, 720, 300, Page), 6000) << "the page above the carriage";
    }
    const int left = CountPixels(image, 440, 200, 640, 360, machine.arm);
    const int right = CountPixels(image, 640, 200, 840, 360, machine.arm);
    if (!machine.strokeFrame) {
        EXPECT_GT(left, 400) << "the left arm";
        EXPECT_GT(right, 400) << "the right arm";
        return;
    }

    // A striking arm crosses to the other half: each arm shows on its side in one of the two
    // frames, and between them the arms have moved.
    PngImage stroke;
    ASSERT_TRUE(ShootRunning(machine, machine.strokeFrame, stroke));
    EXPECT_GT(std::max(left, CountPixels(stroke, 440, 200, 640, 360, machine.arm)), 400) << "the left arm";
    EXPECT_GT(std::max(right, CountPixels(stroke, 640, 200, 840, 360, machine.arm)), 400) << "the right arm";
    int moved = 0;
    for (int y = 180; y < 360; ++y)
        for (int x = 440; x < 840; ++x)
            moved += machine.arm(PixelAt(image, x, y)) != machine.arm(PixelAt(stroke, x, y));
    EXPECT_GT(moved, 1000) << "the arms swing between the two frames";

    // A held shot drifts slowly; the machine stays in the picture, no wall comes between.
    PngImage late;
    ASSERT_TRUE(ShootRunning(machine, machine.lateFrame, late));
    EXPECT_GT(CountPixels(late, 440, 340, 840, 420, Body), 4000) << "the body, late in the shot";
    EXPECT_GT(CountPixels(late, 440, 260, 840, 350, Carriage), 4000) << "the carriage, late in the shot";
}

INSTANTIATE_TEST_SUITE_P(Machines, MemoryMachineViewPictureTest, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<Machine>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
