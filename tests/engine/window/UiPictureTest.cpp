// The game's own screens as a player sees them, measured in pictures the built brisal takes off
// screen on a 1280 x 720 virtual display (the 1600 x 900 canvases at 0.8, no bands; pixel rows
// count from the top): the knitting screen's blueprints, labels and tabs, the subtitle box around
// every line of a block and clear of the tutorial prompt, no empty subtitle box, and no HUD badge
// frame over a screen that has no use for it.

#include "engine/window/PngFile.h"
#include "tests/engine/window/VirtualDisplay.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

using brisal::test::TempFolder;
using brisal::test::VirtualDisplay;
using engine::PngFile;
using engine::PngImage;

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const PngImage& image, int x, int y) {
    const std::uint32_t p = image.At(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}

/// Pixels of the rectangle [x0, x1) x [y0, y1) that `test` accepts.
int Count(const PngImage& image, int x0, int y0, int x1, int y1,
          const std::function<bool(const Rgb&)>& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += test(PixelAt(image, x, y));
    return n;
}

bool TextWhite(const Rgb& p) {
    return p.r > 235 && p.g > 235 && p.b > 235;
}

// The screen's pixel of a point of the 1600 x 900 canvas (y from the canvas's bottom).
constexpr float kScale = 0.8f;
int Px(float units) {
    return static_cast<int>(units * kScale);
}
int Row(float units) {
    return 720 - static_cast<int>(units * kScale);
}

class UiPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (display_.Name().empty())
            GTEST_SKIP() << "no virtual display: " << display_.reason();
    }

    /// Runs brisal on the progress store `progress` (and the settings store `settings`, when
    /// given) with the input script `script` (under data/scripts) and reads the picture of `frame`.
    PngImage Screenshot(const std::string& progress, const std::string& script, int frame,
                        const std::string& settings = {}) {
        std::filesystem::create_directories(saves_ / "Serializer");
        std::ofstream(saves_ / "Serializer" / "Profile", std::ios::binary) << progress << "\n";
        if (!settings.empty()) {
            std::filesystem::create_directories(saves_ / "SerializerSystem");
            std::ofstream(saves_ / "SerializerSystem" / "Profile", std::ios::binary) << settings << "\n";
        }
        const std::string picture = (saves_ / "shot.png").string();
        const std::string command =
            "env DISPLAY=" + display_.Name() + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '" +
            brisal::test::ProgramPath("../app/brisal") + "' --data '" + brisal::test::DataFolder() +
            "' --save-dir '" + saves_.Path().string() + "' --input '" + brisal::test::DataFolder() +
            "/scripts/" + script + "' --screenshot '" + picture + "' --screenshot-frame " +
            std::to_string(frame) + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string output;
        std::array<char, 4096> buffer{};
        size_t n = 0;
        while (pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), n);
        const int status = pipe ? ::pclose(pipe) : -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        PngImage image;
        std::string error;
        EXPECT_TRUE(PngFile::Read(picture, image, error)) << error << "\n" << output;
        return image;
    }

    VirtualDisplay display_{1280, 720};
    TempFolder saves_;
};

// data/flows/knitting.flow's store: Meadows, Rovuza met, the machine's tutorial done.
constexpr const char* kAtTheKnittingMachine =
    "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#RovuzaMainObject%1#RovuzaLight%1#"
    "3. Meadows_EnterMachine_(6.0, 0.5, 7.0)%1#3. Meadows_InMachine_(6.0, 0.5, 11.5)%1#";

// 41.7 s into data/scripts/knitting.txt: the Elephant chosen, its five slots open, the pointer on
// its legs; the Plain list shows Sky Cotton and Mustard Cotton.
TEST_F(UiPictureTest, TheKnittingScreenShowsEveryBlueprintAndKeepsItsTextsInTheirBoxes) {
    const PngImage image = Screenshot(kAtTheKnittingMachine, "knitting.txt", 2500);
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    auto blue = [](const Rgb& p) { return p.b > p.r + 40; };
    // The slot selector at (500, 510): the body 150 above it, the legs on it, 90 x 90 each; a slot
    // with no picture is a flat light grey.
    struct Slot {
        const char* name;
        float x, y;
    };
    for (const Slot slot : {Slot{"Head", 500, 810}, Slot{"Body", 500, 660}, Slot{"ArmLeft", 400, 660},
                            Slot{"ArmRight", 600, 660}, Slot{"Legs", 500, 510}}) {
        SCOPED_TRACE(slot.name);
        const int x = Px(slot.x), y = Row(slot.y);
        EXPECT_GT(Count(image, x - 30, y - 30, x + 30, y + 30, blue), 60 * 60 / 2) << "its blueprint's blue";
    }
    // The fabric swatches, 100 x 100 from (840, 750) and (950, 750): their names stay inside them,
    // no letter in the rows just below.
    EXPECT_EQ(Count(image, Px(840), Row(650) + 1, Px(1050), Row(650) + 14, TextWhite), 0)
        << "below the swatches";
    // The Plain tab (900, 820), 90 x 50: its name dark across the button's middle.
    auto ink = [](const Rgb& p) { return p.r < 100 && p.g < 100 && p.b < 100; };
    EXPECT_GT(Count(image, Px(865), Row(832), Px(935), Row(808), ink), 8) << "the Plain tab's name";
    // The animal buttons, 160 x 60 at x 200: no letter of "ElephantDamaged" (y 700) beyond them.
    EXPECT_EQ(Count(image, Px(280), Row(730), Px(330), Row(670), TextWhite) +
                  Count(image, Px(70), Row(730), Px(120), Row(670), TextWhite),
              0)
        << "beside the ElephantDamaged button";
    // The top bar above the animal list: the camouflage badge's empty frame is not drawn there.
    EXPECT_EQ(Count(image, 40, 40, 153, 106, [](const Rgb& p) { return p.r > 110; }), 0)
        << "a frame's light rim";
}

// Pixel rows whose pixel at x 210 is darkened by the subtitle box against the one at x 150, left
// of any box (the box spans x 160 to 1120 at most), among the rows of [y0, y1).
bool BoxAt(const PngImage& image, int y) {
    return PixelAt(image, 210, y).g < 0.8 * PixelAt(image, 150, y).g;
}

// data/flows/meadows-tutorial.flow: 25 s in, the knitting machine's repair narration shows its
// four-line block while the HUD is hidden; the tutorial prompts' canvas (unscaled) shows them 96
// to 224 pixels above the screen's bottom edge.
TEST_F(UiPictureTest, TheSubtitleBoxHoldsEveryLineOfAFourLineBlockAboveThePrompts) {
    const PngImage image =
        Screenshot("Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#RovuzaMainObject%1#RovuzaLight%1#"
                   "PlayerLocation%6+0+6.6#PlayerRotation%0+0+0#",
                   "meadows-tutorial.txt", 1500);
    ASSERT_EQ(image.height, 720);
    int letters = 0, outside = 0, low = 0;
    for (int y = 340; y < 700; ++y)
        for (int x = 300; x < 980; ++x) {
            if (!TextWhite(PixelAt(image, x, y)))
                continue;
            ++letters;
            outside += !BoxAt(image, y);
            low += y >= 720 - 224;
        }
    EXPECT_GT(letters, 2000) << "four lines of subtitle";
    EXPECT_EQ(outside, 0) << "letter pixels in rows the box does not cover";
    EXPECT_EQ(low, 0) << "letter pixels where the prompts show";
    for (int y = 720 - 224; y < 700; ++y)
        ASSERT_FALSE(BoxAt(image, y)) << "the box reaches row " << y;
}

// data/flows/jungle-arrival.flow: 22.3 s in, the arrival's narration has ended on the empty block
// its trailing line feed makes, and the text fades out: no box without text.
TEST_F(UiPictureTest, NoEmptySubtitleBoxShowsAfterTheJungleArrival) {
    const PngImage image =
        Screenshot("Init%1#\n#FinishedIntroVideo%1#CurrentGameState%6#RovuzaMainObject%1#RovuzaLight%1#",
                   "jungle-arrival.txt", 1340);
    ASSERT_EQ(image.height, 720);
    for (int y = 380; y < 660; ++y)
        ASSERT_FALSE(BoxAt(image, y)) << "a box darkens row " << y;
}

// data/flows/jungle-capture.flow on the keyboard scheme: 22 s in, the mud worm has risen and its
// capture has set the cinematic flag without hiding the HUD, so the letterbox bars are up under
// the ability bar. The Use button (x 420, y 70, 100 x 100) keeps its orange gear's lower half,
// which the bottom bar (60 high) would cover.
TEST_F(UiPictureTest, TheBottomLetterboxBarLeavesTheAbilityBarWhole) {
    const PngImage image = Screenshot(
        "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%6#RovuzaMainObject%1#RovuzaLight%1#savedReduze%1#"
        "6. Jungle_ArrivalVolume_(12.0, 0.5, -5.0)%1#6. Jungle_BeetleDrop_(-10.0, 0.5, -14.0)%1#"
        "6. Jungle_BeetleLeaves_(8.0, 0.5, 14.0)%1#PlayerLocation%-26+0+-9#PlayerRotation%0+0+0#",
        "jungle-capture.txt", 1320, "Init%1#\n#controlsOptions%1#currentControls%1#");
    ASSERT_EQ(image.height, 720);
    EXPECT_GT(Count(image, 0, 0, 1280, 20, [](const Rgb& p) { return p.r + p.g + p.b < 30; }),
              1280 * 20 * 9 / 10)
        << "the top bar is up";
    auto orange = [](const Rgb& p) { return p.r > 190 && p.g > 110 && p.b < 100; };
    const int x = Px(420);
    const int above = Count(image, x - 30, Row(90), x + 30, Row(62), orange);
    const int below = Count(image, x - 30, Row(58), x + 30, Row(30), orange);
    EXPECT_GT(above, 100) << "the button's upper half";
    EXPECT_GT(below, 100) << "the button's lower half, where the bar lies";
}

// The pictures a reward card and the keyboard scheme show, read as the window reads them.
TEST(UiPicturesTest, TheCaveCardAndTheKeyboardSchemeHaveTheirPictures) {
    auto read = [](const std::string& name) {
        PngImage image;
        std::string error;
        EXPECT_TRUE(PngFile::Read(brisal::test::DataFolder() + "/assets/" + name, image, error)) << error;
        return image;
    };
    const PngImage cave = read("Collectables/Cave.png");
    ASSERT_GT(cave.width, 16) << "more than a flat fill";
    EXPECT_GT(Count(cave, 0, 0, cave.width, cave.height, [](const Rgb& p) { return p.r > 200 && p.b < 120; }),
              50)
        << "the lamp inside the cave";
    // Both the arrow keys and W A S D walk: the left arrow's key beside the letters, where the
    // scheme's picture showed nothing but its panel.
    const PngImage keys = read("Pictures/Controls/Keyboard.png");
    ASSERT_EQ(keys.width, 512);
    const int x0 = static_cast<int>(0.39 * 512), x1 = static_cast<int>(0.46 * 512);
    const int y0 = static_cast<int>(0.43 * 256), y1 = static_cast<int>(0.59 * 256);
    EXPECT_GT(Count(keys, x0, y0, x1, y1, [](const Rgb& p) { return p.r > 200 && p.g > 200; }),
              (x1 - x0) * (y1 - y0) / 2)
        << "the left arrow's key";
    std::ifstream table(brisal::test::DataFolder() + "/assets/Localisation/Localisation.json");
    std::stringstream text;
    text << table.rdbuf();
    EXPECT_NE(text.str().find("Move with W A S D or the arrow keys"), std::string::npos)
        << "the keyboard hint";
}

} // namespace
