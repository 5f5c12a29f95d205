#pragma once
// Pictures the built brisal takes off screen on a virtual display, and the pixel measures the
// picture tests make of them: the save folder's stores written, a script played, one frame read.

#include "engine/window/PngFile.h"
#include "tests/engine/window/VirtualDisplay.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace brisal::test {

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(const engine::PngImage& image, int x, int y) {
    const std::uint32_t p = image.At(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}

/// Pixels of the rectangle [x0, x1) x [y0, y1) that `test` accepts.
inline int CountPixels(const engine::PngImage& image, int x0, int y0, int x1, int y1,
                       const std::function<bool(const Rgb&)>& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += test(PixelAt(image, x, y));
    return n;
}

/// Writes `text` to `path`, making its folders.
inline void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// What a screenshot run gave: the picture, the program's output and whether it ended well.
struct ScreenshotRun {
    engine::PngImage image;
    std::string output;
    bool exitedCleanly = false;
    bool read = false;
    std::string readError;
};

/// Plays the input script `script` (a path) with brisal on `display`, on the stores already in
/// `saves`, and reads the picture of `frame` (written into `saves`).
inline ScreenshotRun TakeScreenshot(const VirtualDisplay& display, const std::filesystem::path& saves,
                                    const std::string& script, int frame) {
    const std::string picture = (saves / "shot.png").string();
    const std::string command =
        "env DISPLAY=" + display.Name() + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '" +
        ProgramPath("../app/brisal") + "' --data '" + DataFolder() + "' --save-dir '" + saves.string() +
        "' --input '" + script + "' --screenshot '" + picture + "' --screenshot-frame " +
        std::to_string(frame) + " 2>&1";
    ScreenshotRun shot;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while (pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        shot.output.append(buffer.data(), n);
    const int status = pipe ? ::pclose(pipe) : -1;
    shot.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    shot.read = engine::PngFile::Read(picture, shot.image, shot.readError);
    return shot;
}

/// A picture test's virtual display (1280 x 720) and save folder; the test is skipped where no
/// display can be had. `Base` is `::testing::Test` or a `::testing::TestWithParam<...>`.
template <class Base = ::testing::Test>
class ScreenshotFixture : public Base {
protected:
    void SetUp() override {
        if (display_.Name().empty())
            GTEST_SKIP() << "no virtual display: " << display_.reason();
    }

    /// Plays `script` (a file of data/scripts) on a save folder of its own under this test's,
    /// holding the progress store `progress` and, unless null, the settings store `settings`, and
    /// reads the picture of `frame`.
    ScreenshotRun Shoot(const std::string& folder, const std::string& progress, const char* settings,
                        const std::string& script, int frame) {
        const std::filesystem::path saves = saves_.Path() / folder;
        WriteTextFile(saves / "Serializer" / "Profile", progress);
        if (settings)
            WriteTextFile(saves / "SerializerSystem" / "Profile", settings);
        return TakeScreenshot(display_, saves, DataFolder() + "/scripts/" + script, frame);
    }

    VirtualDisplay display_{1280, 720};
    TempFolder saves_;
};

} // namespace brisal::test
