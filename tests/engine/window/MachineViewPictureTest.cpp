// What a player sees inside the Desert's magnet machine 2, powered, drawn by the built brisal under a
// virtual display: the switches' tops in both rows' colours, the stinger over its arm, and, while an
// arm is held, the switches within its reach flickering from one frame to the next.

#include "engine/window/PngFile.h"
#include "tests/engine/window/Screenshots.h"
#include "tests/engine/window/VirtualDisplay.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using brisal::test::PixelAt;
using brisal::test::Rgb;
using engine::PngFile;
using engine::PngImage;

// The machine stands in the middle band of the picture, below the horizon and above the buttons.
constexpr int kTop = 300;
constexpr int kBottom = 560;

int Count(const PngImage& image, const std::function<bool(const Rgb&)>& looksLike) {
    return brisal::test::CountPixels(image, 0, kTop, image.width, kBottom, looksLike);
}

int Differing(const PngImage& a, const PngImage& b) {
    int n = 0;
    for (int y = kTop; y < kBottom; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Rgb p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
        }
    return n;
}

// The tops show Row1 (orange) and Row2 (blue, teal in the Desert's light); the stinger is red.
bool Row1Top(const Rgb& p) { return p.r > 170 && p.g > 50 && p.g < 105 && p.b < 35; }
bool Row2Top(const Rgb& p) { return p.b > 70 && p.b > p.r + 40 && p.g > p.r + 30; }
bool Stinger(const Rgb& p) { return p.r > 160 && p.g < 40 && p.b < 40; }

class MachineViewPictureTest : public brisal::test::ScreenshotFixture<> {
protected:
    /// The picture of `frame` of machine 2's run of the Desert's finale: machines 0 and 1 solved,
    /// the train called to stop 2, the ring powering machine 2 turned, the machine entered at about
    /// frame 5864; the stinger glides to arm 0 from about frame 6374 and arm 0 is held from about
    /// frame 6404 to 6417.
    PngImage Screenshot(int frame) {
        const brisal::test::ScreenshotRun shot = Shoot(
            std::to_string(frame),
            "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%7#RovuzaMainObject%1#RovuzaLight%1#"
            "7. Desert_ConnectionPart0_(-15.0, 0.0, -24.0)%1#7. Desert_MagnetMachine0_(-15.0, 0.0, -14.0)%1#"
            "7. Desert_Train_(-15.0, 0.0, -14.0)%1#7. Desert_ScorpionGuard_(-15.0, 0.0, -14.0)%1#"
            "7. Desert_EnergyRing1_(-5.0, 0.0, -24.0)%1#7. Desert_MagnetMachine1_(-5.0, 0.0, -14.0)%1#\n",
            "Init%1#\n#controlsOptions%1#currentControls%1#\n", "desert-machine2.txt", frame);
        EXPECT_NE(shot.output.find("[Window] Screenshot of frame " + std::to_string(frame)),
                  std::string::npos)
            << shot.output;
        EXPECT_NE(shot.output.find("[UIManager] Enter MagnetMachine MagnetStand"), std::string::npos)
            << shot.output;
        EXPECT_TRUE(shot.read) << shot.readError;
        return shot.image;
    }
};

// The camera stood inside the machine looking away from it, and nothing of the machine had a mesh:
// the picture was sand. Now the switches show both rows' colours, and the stinger is drawn.
TEST_F(MachineViewPictureTest, TheMagnetMachineShowsItsSwitchesBothRowsAndTheStinger) {
    const PngImage image = Screenshot(6230);
    ASSERT_GT(image.width, 0);
    EXPECT_GT(Count(image, Row1Top), 300) << "tops showing Row1";
    EXPECT_GT(Count(image, Row2Top), 300) << "tops showing Row2";
    EXPECT_GT(Count(image, Stinger), 150) << "the stinger";
}

// While an arm is held its switches flip every frame, so two frames of a press differ far more than
// two frames before it, when only the stinger glides and the camera settles.
TEST_F(MachineViewPictureTest, TheSwitchesOfAHeldArmFlickerFromFrameToFrame) {
    const PngImage before = Screenshot(6380), beforeNext = Screenshot(6381);
    const PngImage held = Screenshot(6408), heldNext = Screenshot(6409);
    ASSERT_GT(held.width, 0);
    const int still = Differing(before, beforeNext);
    const int flicker = Differing(held, heldNext);
    EXPECT_GT(flicker, 3 * still + 1000) << "frames of the press differ in " << flicker << " pixels, before it in "
                                        << still;
}

} // namespace
