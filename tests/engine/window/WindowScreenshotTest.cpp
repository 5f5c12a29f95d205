// What a player sees of the shipped flows in a window, measured on the pictures --screenshot
// writes under a virtual display: the picture fills the display, the view is not washed out to
// white, the ground covers the lower part of a region's view, and the credits draw their text.
// Each case is one frame of one flow's start, from the same stores the flows use.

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
#include <string>

namespace {

using brisal::test::TempFolder;
using brisal::test::VirtualDisplay;
using engine::PngFile;
using engine::PngImage;


struct Shot {
    const char* name;
    std::string progress; // the progress store's second line
    const char* settings; // the settings store's second line, or null for a first start's
    const char* script;   // the input script: a file of data/scripts, or the lines themselves
    int frame;
    int width, height;    // the display's size
    bool ground;          // the region draws its ground
    bool text;            // white text over a dark screen
};

std::ostream& operator<<(std::ostream& out, const Shot& shot) {
    return out << shot.name;
}

// Past the title screen with Space, then Continue with Return.
constexpr const char* kContinue = "3s key down Space\n3.2s key up Space\n5s key down Return\n5.1s key up Return\n";
constexpr const char* kKeyboard = "#controlsOptions%1#currentControls%1#";

std::string Region(int state) {
    return "#FinishedIntroVideo%1#CurrentGameState%" + std::to_string(state) + "#";
}

const Shot kShots[] = {
    {"MainMenu", Region(3), kKeyboard, "3s key down Space\n3.2s key up Space\n", 400, 1280, 720, false, false},
    {"Meadows", Region(3), kKeyboard, kContinue, 1320, 1280, 720, true, false},
    {"PinkHills", Region(4), kKeyboard, kContinue, 1320, 1280, 720, true, false},
    {"Beach", Region(5), kKeyboard, kContinue, 1320, 1280, 720, true, false},
    {"Jungle", Region(6), kKeyboard, kContinue, 1320, 1280, 720, true, false},
    {"Desert", Region(7), kKeyboard, kContinue, 1320, 1280, 720, true, false},
    {"MachineWorld", Region(8), kKeyboard, kContinue, 1320, 1280, 720, true, false},
    // The knitting script points at the screen it was written for, 1600 x 900: after the patch.
    {"Knitting", Region(3) + "RovuzaMainObject%1#RovuzaLight%1#", nullptr, "knitting.txt", 3300, 1600, 900, false,
     false},
    {"Credits", Region(9), nullptr, "credits.txt", 1500, 1280, 720, false, true},
};

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const PngImage& image, int x, int y) {
    const std::uint32_t p = image.At(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}

/// The share of pixels in [x0, x1) x [y0, y1) for which `test` holds.
template <class Test>
double Share(const PngImage& image, int x0, int y0, int x1, int y1, Test test) {
    long hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all)
            hits += test(PixelAt(image, x, y)) ? 1 : 0;
    return all > 0 ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class WindowScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    /// Plays the case's script off screen on a display of its size and reads its frame.
    PngImage Take(const Shot& shot) {
        WriteFile(saves_ / "Serializer" / "Profile", "Init%1#\n" + shot.progress + "\n");
        if (shot.settings)
            WriteFile(saves_ / "SerializerSystem" / "Profile", std::string("Init%1#\n") + shot.settings + "\n");
        std::string script = std::string(shot.script);
        if (script.find('\n') != std::string::npos) {
            WriteFile(saves_ / "input.txt", script);
            script = (saves_ / "input.txt").string();
        } else {
            script = brisal::test::DataFolder() + "/scripts/" + script;
        }
        const std::string picture = (saves_ / "shot.png").string();
        const std::string command = "env DISPLAY=" + display_.Name() +
                                    " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '" +
                                    brisal::test::ProgramPath("../app/brisal") + "' --data '" +
                                    brisal::test::DataFolder() + "' --save-dir '" + saves_.Path().string() +
                                    "' --input '" + script + "' --screenshot '" + picture + "' --screenshot-frame " +
                                    std::to_string(shot.frame) + " 2>&1";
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
