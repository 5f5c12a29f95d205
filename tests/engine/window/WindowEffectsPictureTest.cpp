// The graphics page's effect options as a player sees them: Meadows in a window, off screen under
// a virtual display, as Reduze walks (window-meadows.txt, frame 1320, the camera following him),
// from settings stores that differ only in ambient occlusion, depth of field and motion blur. With
// all three off the picture is the plain one; each one switched on alone changes it, where its
// effect shows: occlusion darkens, the focus and the blur soften. (That an effect switched off
// leaves the picture as it was, to the bit, GlEffectsTest shows on small scenes.)

#include "engine/window/PngFile.h"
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

namespace {

using brisal::test::TempFolder;
using brisal::test::VirtualDisplay;
using engine::PngFile;
using engine::PngImage;

// The game's defaults on this platform but for the three effects.
std::string Settings(int occlusion, int focus, int motion) {
    return "#controlsOptions%1#currentControls%1#graphicsOptions%1#currentResolution%1#currentTextureQuality%1#"
           "currentVSync%0#currentBrightness%0#currentSaturation%0#currentDrawDistance%1#currentShadowQuality%1#"
           "currentAntiAliasing%1#currentAmbiantOcclusion%" +
           std::to_string(occlusion) + "#currentDepthOfField%" + std::to_string(focus) + "#currentMotionBlur%" +
           std::to_string(motion) + "#currentPhysicsQuality%2#";
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class WindowEffectsPictureTest : public ::testing::Test {
protected:
    /// Meadows' frame 1320 from a fresh save folder with the settings given.
    PngImage Take(const std::string& settings) {
        TempFolder saves;
        WriteFile(saves / "Serializer" / "Profile", "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#\n");
        WriteFile(saves / "SerializerSystem" / "Profile", "Init%1#\n" + settings + "\n");
        const std::string picture = (saves / "shot.png").string();
        const std::string command = "env DISPLAY=" + display_.Name() +
                                    " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '" +
                                    brisal::test::ProgramPath("../app/brisal") + "' --data '" +
                                    brisal::test::DataFolder() + "' --save-dir '" + saves.Path().string() +
                                    "' --input '" + brisal::test::DataFolder() +
                                    "/scripts/window-meadows.txt' --screenshot '" + picture +
                                    "' --screenshot-frame 1320 2>&1";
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
};

struct Change {
    double changed = 0.0;  // the share of the 3D view's pixels that moved by more than a little
    double darker = 0.0;   // ... and of those, the share that darkened
};

// Compared over the view above the ability bar, where the 3D picture shows.
Change Between(const PngImage& plain, const PngImage& shown) {
    Change change;
    long changed = 0, darker = 0, all = 0;
    for (int y = 0; y < plain.height * 5 / 6; ++y)
        for (int x = 0; x < plain.width; ++x, ++all) {
            const std::uint32_t a = plain.At(x, y), b = shown.At(x, y);
            int before = 0, after = 0, apart = 0;
            for (int shift : {24, 16, 8}) {
                const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
                before += ca;
                after += cb;
                apart = std::max(apart, std::abs(ca - cb));
            }
            if (apart > 8) {
                ++changed;
                darker += after < before;
            }
        }
    change.changed = all > 0 ? static_cast<double>(changed) / static_cast<double>(all) : 0.0;
    change.darker = changed > 0 ? static_cast<double>(darker) / static_cast<double>(changed) : 0.0;
    return change;
}

TEST_F(WindowEffectsPictureTest, EachEffectOptionChangesTheRegionsPictureOnlyWhenOn) {
    if (display_.Name().empty())
        GTEST_SKIP() << "no virtual display: " << display_.reason();
    const PngImage plain = Take(Settings(0, 0, 0));
    ASSERT_EQ(plain.width, 1280);
    // Each changes a share of the view well beyond the few hundred pixels (under 0.1 %) two runs
    // of the same settings were once seen to differ by on a loaded machine: occlusion about 2 %,
    // depth of field 3.6 % and motion blur 0.4 % here.
    const Change occlusion = Between(plain, Take(Settings(1, 0, 0)));
    EXPECT_GT(occlusion.changed, 0.008) << "ambient occlusion changes too little";
    EXPECT_GT(occlusion.darker, 0.9) << "ambient occlusion only darkens";

    const Change focus = Between(plain, Take(Settings(0, 1, 0)));
    EXPECT_GT(focus.changed, 0.01) << "depth of field changes too little";

    const Change motion = Between(plain, Take(Settings(0, 0, 1)));
    EXPECT_GT(motion.changed, 0.002) << "motion blur changes too little while the camera follows Reduze";
}

} // namespace
