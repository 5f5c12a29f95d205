// What a player sees in a blueprint machine's catch game, drawn by the built brisal under a virtual
// display: the sheet whose lanes the bumps run down, and the four front arms he raises and lowers,
// each above its lane button.

#include "engine/window/PngFile.h"
#include "tests/engine/window/Screenshots.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

using brisal::test::CountPixels;
using brisal::test::Rgb;
using engine::PngImage;

// The sheet's pale green-yellow, in Meadows' sun and under the Jungle's canopy alike.
bool Sheet(const Rgb& p) { return p.r > 130 && p.g > 190 && p.b > 90 && p.b < 150 && p.r < p.g - 15; }
// The arms' teal: green and blue alike, well above red (the housing's green has far less blue).
bool Arm(const Rgb& p) { return p.b > p.r + 40 && p.g > p.r + 50 && std::abs(p.g - p.b) < 30; }

struct Machine {
    const char* name;
    const char* progress; // the progress store the run starts from
    const char* script;   // in data/scripts
    int frame;            // a frame of the running catch game
};

void PrintTo(const Machine& machine, std::ostream* out) { *out << machine.name; }

// The stores are those of the flows that play these scripts (blueprint-win.flow, the first run of
// jungle-owl-machine.flow). At the Frog machine's frame the script has pressed the second lane
// button once (arm 2 lowered, the others raised); the owl's script presses none.
const std::array<Machine, 2> kMachines{{
    {"FrogMachine",
     "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#RovuzaMainObject%1#RovuzaLight%1#finishedTutorial%1#"
     "3. Meadows_EnterMachine_(6.0, 0.5, 7.0)%1#3. Meadows_InMachine_(6.0, 0.5, 11.5)%1#"
     "PlayerLocation%-1.5+0+21.5#PlayerRotation%0+0+0#\n",
     "blueprint-win.txt", 2100},
    {"OwlMachineVolume",
     "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%6#RovuzaMainObject%1#RovuzaLight%1#savedReduze%1#"
     "6. Jungle_ArrivalVolume_(12.0, 0.5, -5.0)%1#6. Jungle_BeetleDrop_(-10.0, 0.5, -14.0)%1#"
     "6. Jungle_BeetleLeaves_(8.0, 0.5, 14.0)%1#PlayerLocation%20+0+20.3#PlayerRotation%0+0+0#\n",
     "jungle-owl-machine.txt", 3300},
}};

class BlueprintMachineViewPictureTest : public brisal::test::ScreenshotFixture<::testing::TestWithParam<Machine>> {};

// The camera stood inside the housing looking at its back wall: the picture was the housing's
// green over a sliver of sheet, no arm in sight; and a lowered arm sank into the sheet. The lane
// buttons lie along the bottom of the screen (from 590 of 720 down); each arm, raised or lowered,
// must show above them, one in each quarter of the sheet's near end.
TEST_P(BlueprintMachineViewPictureTest, TheSheetAndTheFourFrontArmsShowAboveTheLaneButtons) {
    const Machine& machine = GetParam();
    const brisal::test::ScreenshotRun shot = Shoot(machine.name, machine.progress, nullptr, machine.script, machine.frame);
    ASSERT_TRUE(shot.read) << shot.readError << "\n" << shot.output;
    ASSERT_NE(shot.output.find(std::string("[BluePrintMachine] ") + machine.name + " Running"), std::string::npos)
        << shot.output;
    const PngImage& image = shot.image;
    ASSERT_EQ(image.width, 1280);

    EXPECT_GT(CountPixels(image, 0, 240, image.width, 500, Sheet), 30000) << "the sheet between housing and arms";
    // The front arms stand side by side across the middle of the picture, over the lanes' near end.
    for (int arm = 0; arm < 4; ++arm) {
        const int left = 440 + 100 * arm;
        EXPECT_GT(CountPixels(image, left, 370, left + 100, 460, Arm), 600) << "front arm " << arm + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, BlueprintMachineViewPictureTest, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<Machine>& param) { return std::string(param.param.name); });

} // namespace
