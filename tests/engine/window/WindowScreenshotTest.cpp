// What a player sees of the shipped flows in a window, measured on the pictures --screenshot
// writes under a virtual display: the picture fills the display, the view is not washed out to
// white, the ground covers the lower part of a region's view, Reduze wears his fabrics (and a
// patched one once the knitting machine has patched it), and the credits draw their text. Each
// case is one frame of one flow's start, from the same stores the flows use.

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
#include <string>
#include <vector>

namespace {

using brisal::test::PixelAt;
using brisal::test::Rgb;
using brisal::test::TempFolder;
using brisal::test::VirtualDisplay;
using brisal::test::WriteTextFile;
using engine::PngFile;
using engine::PngImage;


// What Reduze's head wears in the shot: nothing is measured, the default dressing (its red channel
// in Leather27), or the knitting flow's patch (the head's red channel in Simple17).
enum class Dress { Unseen, Default, HeadPatched };

struct Shot {
    const char* name;
    std::string progress; // the progress store's second line
    const char* settings; // the settings store's second line, or null for a first start's
    const char* script;   // the input script: a file of data/scripts, or the lines themselves
    int frame;
    int width, height;    // the display's size
    bool ground;          // the region draws its ground
    bool text;            // white text over a dark screen
    Dress dress;          // Reduze stands in the middle of the view, dressed so
};

std::ostream& operator<<(std::ostream& out, const Shot& shot) {
    return out << shot.name;
}

// Past the title screen with Space, then Continue with Return.
constexpr const char* kContinue = "3s key down Space\n3.2s key up Space\n5s key down Return\n5.1s key up Return\n";
constexpr const char* kKeyboard = "#controlsOptions%1#currentControls%1#";
// Rovuza met and the knitting machine's tutorial done, as the knitting flow starts: a walk to the
// machine then enters it.
constexpr const char* kKnittingReady = "RovuzaMainObject%1#RovuzaLight%1#3. Meadows_EnterMachine_(6.0, 0.5, 7.0)%1#"
                                       "3. Meadows_InMachine_(6.0, 0.5, 11.5)%1#";

std::string Region(int state) {
    return "#FinishedIntroVideo%1#CurrentGameState%" + std::to_string(state) + "#";
}

const Shot kShots[] = {
    {"MainMenu", Region(3), kKeyboard, "3s key down Space\n3.2s key up Space\n", 400, 1280, 720, false, false},
    {"Meadows", Region(3), kKeyboard, kContinue, 1320, 1280, 720, true, false, Dress::Default},
    {"PinkHills", Region(4), kKeyboard, kContinue, 1320, 1280, 720, true, false},
    {"Beach", Region(5), kKeyboard, kContinue, 1320, 1280, 720, true, false},
    {"Jungle", Region(6), kKeyboard, kContinue, 1320, 1280, 720, true, false},
    {"Desert", Region(7), kKeyboard, kContinue, 1320, 1280, 720, true, false},
    {"MachineWorld", Region(8), kKeyboard, kContinue, 1320, 1280, 720, true, false},
    // The knitting script points at the 1600 x 900 screen headless runs lay out: after the patch on
    // a display of that size, and once Reduze has left the machine in his patched head on a smaller
    // one, where every click of the script lands on the control it names all the same.
    {"Knitting", Region(3) + kKnittingReady, nullptr, "knitting.txt", 3300, 1600, 900, false, false, Dress::HeadPatched},
    {"Patched", Region(3) + kKnittingReady, nullptr, "knitting.txt", 3700, 1280, 720, true, false,
     Dress::HeadPatched},
    // After the 112 s outro, while the roll runs.
    {"Credits", Region(9), nullptr, "credits.txt", 7260, 1280, 720, false, true},
};

/// The share of pixels in [x0, x1) x [y0, y1) for which `test` holds.
template <class Test>
double Share(const PngImage& image, int x0, int y0, int x1, int y1, Test test) {
    long hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all)
            hits += test(PixelAt(image, x, y)) ? 1 : 0;
    return all > 0 ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

// Reduze's three default fabrics as the lit scene draws them: Leather27 a brown, Simple17 a
// mustard yellow, Simple13 a sky blue (greener in Meadows' light than their textures). None of
// them is Meadows' green ground, its shadow or its sky.
enum class Cloth { None, Leather, Mustard, Sky };

Cloth ClothOf(const Rgb& p) {
    if (p.r > p.g + 20 && p.g > p.b + 30)
        return Cloth::Leather;
    if (p.r > 150 && p.g > 150 && p.b < p.r - 80)
        return Cloth::Mustard;
    if (p.b > p.r + 50 && p.g > p.r + 40 && std::abs(p.g - p.b) < 35)
        return Cloth::Sky;
    return Cloth::None;
}

// What Reduze wears in the middle of the view, where the camera that follows him frames him.
struct Wearing {
    int top = 0, bottom = -1;      // the rows he covers
    std::array<long, 4> body{};    // his pixels of each cloth
    std::array<long, 4> head{};    // ... in the top 18 % of his rows, his head
    long seen = 0, nearWhite = 0;  // his pixels (all but the green ground's), and the washed-out ones
};

Wearing WearingOf(const PngImage& image) {
    const int w = image.width, h = image.height;
    const int x0 = w * 2 / 5, x1 = w * 3 / 5;
    Wearing dress;
    // His rows: the tallest run of rows with a few pixels of his cloth, a short gap allowed (the
    // orb above him glows in its light's warm colour, apart from him).
    std::vector<std::array<long, 4>> rows(static_cast<size_t>(h));
    const int gap = h / 50;
    int runTop = -1, runBottom = -1;
    for (int y = h * 3 / 10; y < h * 4 / 5; ++y) {
        long cloth = 0;
        for (int x = x0; x < x1; ++x) {
            const Cloth c = ClothOf(PixelAt(image, x, y));
            ++rows[static_cast<size_t>(y)][static_cast<size_t>(c)];
            cloth += c != Cloth::None;
        }
        if (cloth < 5)
            continue;
        if (runBottom < 0 || y - runBottom > gap)
            runTop = y;
        runBottom = y;
        if (runBottom - runTop > dress.bottom - dress.top) {
            dress.top = runTop;
            dress.bottom = runBottom;
        }
    }
    const int headEnd = dress.top + (dress.bottom - dress.top) * 18 / 100;
    for (int y = dress.top; y <= dress.bottom; ++y) {
        for (size_t c = 1; c < 4; ++c) {
            dress.body[c] += rows[static_cast<size_t>(y)][c];
            if (y <= headEnd)
                dress.head[c] += rows[static_cast<size_t>(y)][c];
        }
        for (int x = x0; x < x1; ++x) {
            const Rgb p = PixelAt(image, x, y);
            if (p.g > p.r + 40 && p.g > p.b + 40)
                continue; // the ground, lit or in shadow
            ++dress.seen;
            dress.nearWhite += p.r >= 230 && p.g >= 230 && p.b >= 230;
        }
    }
    return dress;
}

double ShareOf(const std::array<long, 4>& cloths, Cloth cloth) {
    const long all = cloths[1] + cloths[2] + cloths[3];
    return all > 0 ? static_cast<double>(cloths[static_cast<size_t>(cloth)]) / static_cast<double>(all) : 0.0;
}

class WindowScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    /// Plays the case's script off screen on a display of its size and reads its frame.
    PngImage Take(const Shot& shot) {
        WriteTextFile(saves_ / "Serializer" / "Profile", "Init%1#\n" + shot.progress + "\n");
        if (shot.settings)
            WriteTextFile(saves_ / "SerializerSystem" / "Profile",
                          std::string("Init%1#\n") + shot.settings + "\n");
        std::string script = std::string(shot.script);
        if (script.find('\n') != std::string::npos) {
            WriteTextFile(saves_ / "input.txt", script);
            script = (saves_ / "input.txt").string();
        } else {
            script = brisal::test::DataFolder() + "/scripts/" + script;
        }
        const brisal::test::ScreenshotRun run =
            brisal::test::TakeScreenshot(display_, saves_.Path(), script, shot.frame);
        EXPECT_TRUE(run.exitedCleanly) << run.output;
        EXPECT_TRUE(run.read) << run.readError << "\n" << run.output;
        return run.image;
    }

    VirtualDisplay display_{GetParam().width, GetParam().height};
    TempFolder saves_;
};

TEST_P(WindowScreenshotTest, ThePictureFillsTheDisplayAndShowsItsScene) {
    if (display_.Name().empty())
        GTEST_SKIP() << "no virtual display: " << display_.reason();
    const Shot& shot = GetParam();
    const PngImage image = Take(shot);
    ASSERT_GT(image.width, 0);
    // Without a window manager the usable area is the whole display.
    EXPECT_EQ(image.width, shot.width);
    EXPECT_EQ(image.height, shot.height);
    const int w = image.width, h = image.height;

    auto white = [](const Rgb& p) { return p.r >= 250 && p.g >= 250 && p.b >= 250; };
    const double clipped = Share(image, 0, 0, w, h, white);
    EXPECT_LT(clipped, 0.02) << "of the view is clipped to white";

    if (shot.ground) {
        // Above the ability bar and below the horizon: not the sky's colour behind the scene.
        const Rgb sky = PixelAt(image, w / 2, 2);
        const double skyBelow = Share(image, 0, h * 3 / 5, w, h * 4 / 5, [&](const Rgb& p) {
            return std::abs(p.r - sky.r) + std::abs(p.g - sky.g) + std::abs(p.b - sky.b) < 24;
        });
        EXPECT_LT(skyBelow, 0.2) << "of the lower view shows the sky";
    }
    if (shot.dress != Dress::Unseen) {
        // Drawn white he would show none of his fabrics (as before his parts drew them).
        const Wearing dress = WearingOf(image);
        ASSERT_GT(dress.bottom - dress.top, h / 10) << "Reduze is not in the middle of the view";
        EXPECT_LT(static_cast<double>(dress.nearWhite), 0.05 * static_cast<double>(dress.seen))
            << "of Reduze's pixels are near white";
        for (const Cloth cloth : {Cloth::Leather, Cloth::Mustard, Cloth::Sky})
            EXPECT_GT(ShareOf(dress.body, cloth), 0.05) << "fabric " << static_cast<int>(cloth) << " of his dressing";
        // The head's red channel is its largest region: brown leather by default, mustard once
        // patched with Simple17, and then no leather is left on it.
        const Cloth worn = shot.dress == Dress::Default ? Cloth::Leather : Cloth::Mustard;
        const Cloth gone = shot.dress == Dress::Default ? Cloth::Mustard : Cloth::Leather;
        EXPECT_GT(ShareOf(dress.head, worn), 0.3) << "of the head wears fabric " << static_cast<int>(worn);
        EXPECT_LT(ShareOf(dress.head, gone), 0.05) << "of the head wears fabric " << static_cast<int>(gone);
    }
    if (shot.text) {
        const double dark = Share(image, 0, 0, w, h, [](const Rgb& p) { return p.r + p.g + p.b < 200; });
        EXPECT_GT(dark, 0.5) << "of the screen is dark behind the text";
        const double letters = Share(image, 0, 0, w, h, [](const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; });
        EXPECT_GT(letters, 0.0005) << "of the screen is text";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedFlows, WindowScreenshotTest, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<Shot>& param) { return std::string(param.param.name); });

} // namespace
