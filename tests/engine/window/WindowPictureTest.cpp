// The built brisal program drawing into a window under a virtual display: the pictures its
// --screenshot writes show what a player sees (the menu's background, a button, its label, the
// black cover when a load starts, Meadows' lit ground), a click where Continue is drawn loads the
// saved region, and closing the window ends the game the way a quit does, with both stores
// written.

#include "engine/window/PngFile.h"
#include "tests/engine/window/Screenshots.h"
#include "tests/engine/window/VirtualDisplay.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/DieWithParent.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using brisal::test::PixelAt;
using brisal::test::Rgb;
using brisal::test::TempFolder;
using brisal::test::VirtualDisplay;
using brisal::test::WriteTextFile;
using engine::PngFile;
using engine::PngImage;

::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance = 4) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << "), expected ("
                                         << want.r << ", " << want.g << ", " << want.b << ") within " << tolerance;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WindowPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (display_.Name().empty())
            GTEST_SKIP() << "no virtual display: " << display_.reason();
    }

    /// A save folder whose progress is at Meadows, so the main menu offers to continue.
    void SaveAtMeadows() {
        WriteTextFile(saves_ / "Serializer" / "Profile",
                      "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#\n");
    }

    std::string Script(const std::string& lines) {
        const auto path = saves_ / "input.txt";
        WriteTextFile(path, lines);
        return path.string();
    }

    /// The program on the virtual display. Under AddressSanitizer its leak check is off: Mesa's
    /// driver and D-Bus keep allocations to the end, in libraries unloaded before the check can
    /// name them, so they cannot be told apart from ours (the headless play runs check leaks).
    std::string Command(const std::string& args) const {
        return "env DISPLAY=" + display_.Name() + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '" + brisal::test::ProgramPath("../app/brisal") + "' --data '" +
               brisal::test::DataFolder() + "' --save-dir '" + saves_.Path().string() + "' " + args;
    }

    /// Runs brisal off screen and reads the picture of `frame`.
    PngImage Screenshot(const std::string& script, int frame) {
        const std::string picture = (saves_ / "shot.png").string();
        const std::string command = Command("--input '" + Script(script) + "' --screenshot '" + picture +
                                            "' --screenshot-frame " + std::to_string(frame) + " 2>&1");
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string output;
        std::array<char, 4096> buffer{};
        size_t n = 0;
        while (pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), n);
        const int status = pipe ? ::pclose(pipe) : -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        EXPECT_NE(output.find("[Window] Screenshot of frame " + std::to_string(frame)), std::string::npos) << output;
        PngImage image;
        std::string error;
        EXPECT_TRUE(PngFile::Read(picture, image, error)) << error;
        return image;
    }

    VirtualDisplay display_;
    TempFolder saves_;
};

// The title screen is passed with Space; the main menu's buttons are 300 x 50 at the screen's
// centre, Continue 60 pixels above it, on the title background (0.15, 0.2, 0.3), in the units of
// the 1600 x 900 the menus are drawn for: the 1280 x 800 display shows them at 0.8 of that.
constexpr float kMenuScale = 0.8f;
constexpr const char* kToMainMenu = "3s key down Space\n3.2s key up Space\n";
constexpr const char* kToMeadows = "3s key down Space\n3.2s key up Space\n5s key down Return\n5.1s key up Return\n";

TEST_F(WindowPictureTest, MainMenuShowsItsBackgroundButtonsAndLabels) {
    SaveAtMeadows();
    const PngImage image = Screenshot(kToMainMenu, 400);
    ASSERT_GT(image.width, 0);
    const int cx = image.width / 2, cy = image.height / 2;
    EXPECT_TRUE(Near(PixelAt(image, 3, 3), {38, 51, 77})) << "top-left corner";
    EXPECT_TRUE(Near(PixelAt(image, image.width - 4, image.height - 4), {38, 51, 77})) << "bottom-right corner";
    // The button's grey at 0.8 over the background, right of its label.
    auto at = [](float units) { return static_cast<int>(units * kMenuScale); };
    EXPECT_TRUE(Near(PixelAt(image, cx + at(120), cy - at(60)), {48, 51, 56})) << "inside Continue";
    EXPECT_TRUE(Near(PixelAt(image, cx + at(120), cy + at(120)), {48, 51, 56})) << "inside Quit";
    // The white label "Continue" at the button's upper left.
    int white = 0;
    for (int y = cy - at(85); y < cy - at(35); ++y)
        for (int x = cx - at(150); x < cx; ++x) {
            const Rgb p = PixelAt(image, x, y);
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(white, 100) << "text pixels of the Continue label";
    int whiteOutside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const Rgb p = PixelAt(image, x, y);
            whiteOutside += p.r > 200;
        }
    EXPECT_EQ(whiteOutside, 0);
}

TEST_F(WindowPictureTest, TheCoverIsFullyBlackWhenTheLoadStarts) {
    SaveAtMeadows();
    // Continue at 5 s fades to black; the loading scene comes up under the cover at 7 s.
    const PngImage image = Screenshot(kToMeadows, 420);
    ASSERT_GT(image.width, 0);
    for (int y = 0; y < image.height; y += 37)
        for (int x = 0; x < image.width; x += 41)
            ASSERT_TRUE(Near(PixelAt(image, x, y), {0, 0, 0}, 0)) << "at " << x << ", " << y;
}

TEST_F(WindowPictureTest, MeadowsGroundIsLitGreenBelowTheHorizon) {
    SaveAtMeadows();
    const PngImage image = Screenshot(kToMeadows, 1320);
    ASSERT_GT(image.width, 0);
    // Between the ability bar at the bottom and the horizon in the middle: grass, lit by the sun.
    // Not the middle column: Reduze stands there, and his idle sway moves his legs across it.
    for (int x : {image.width / 10, image.width * 3 / 10, image.width * 9 / 10}) {
        const Rgb p = PixelAt(image, x, image.height * 3 / 4);
        EXPECT_GT(p.g, 90) << "at " << x;
        EXPECT_GT(p.g, p.r + 30) << "at " << x;
        EXPECT_GT(p.g, p.b + 30) << "at " << x;
    }
}

// A script names pointer positions on the 1600 x 900 screen headless runs lay out; a window of
// any other size lays the same menu out scaled and centred, and the scripted click must still
// land on the button it names: Continue, 60 units above the centre (y from the bottom). The 4:3
// display shows the menu at 0.64 between bands, the others fill it.
TEST_F(WindowPictureTest, AScriptedClickLandsOnTheButtonItNamesAtEveryDisplaySize) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1280, 720}, Size{1024, 768}, Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        VirtualDisplay display(size.width, size.height);
        ASSERT_FALSE(display.Name().empty()) << display.reason();
        TempFolder saves;
        WriteTextFile(saves / "Serializer" / "Profile",
                      "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#\n");
        WriteTextFile(saves / "input.txt", std::string(kToMainMenu) +
                                               "5s mouse move 800 510\n5.2s mouse down 0\n"
                                               "5.4s mouse up 0\n");
        const std::string picture = (saves / "shot.png").string();
        const std::string command = "env DISPLAY=" + display.Name() + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 '" +
                                    brisal::test::ProgramPath("../app/brisal") + "' --data '" +
                                    brisal::test::DataFolder() + "' --save-dir '" + saves.Path().string() +
                                    "' --input '" + (saves / "input.txt").string() + "' --screenshot '" + picture +
                                    "' --screenshot-frame 420 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        std::string output;
        std::array<char, 4096> buffer{};
        size_t n = 0;
        while (pipe && (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), n);
        const int status = pipe ? ::pclose(pipe) : -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        EXPECT_NE(output.find("Off-screen frame " + std::to_string(size.width) + "x" + std::to_string(size.height)),
                  std::string::npos)
            << output;
        EXPECT_NE(output.find("[MenuController] Continue"), std::string::npos) << output;
        EXPECT_NE(output.find("[GameManager] OnLoadCurrentLevel() Meadows"), std::string::npos) << output;
    }
}

// The window of a running brisal, found by its title.
Window FindWindow(Display* display, Window root, const char* title) {
    char* name = nullptr;
    if (XFetchName(display, root, &name) && name) {
        const bool match = std::string(name) == title;
        XFree(name);
        if (match)
            return root;
    }
    Window parent = 0, rootReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = FindWindow(display, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

// Waits until the log holds `line` or `seconds` pass; true when it came.
bool WaitForLine(const std::string& log, const std::string& line, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ReadAll(log).find(line) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// What a player does: a key on the title screen, then a click on Continue where it is drawn (the
// pointer goes through xdotool, so through the X server and SDL as a mouse's would).
TEST_F(WindowPictureTest, AClickOnContinueLoadsTheSavedRegion) {
    if (std::system("command -v xdotool > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xdotool (scripts/setup.sh installs it)";
    SaveAtMeadows();
    const std::string log = (saves_ / "run.log").string();
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        brisal::test::DieWithParent(parent);
        const std::string command = Command("--window --seconds 120 > '" + log + "' 2>&1");
        ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    const std::string xdotool = "env DISPLAY=" + display_.Name() + " xdotool ";
    bool menu = WaitForLine(log, "[MainMenuManager] Title screen", 60);
    // Held across several frames however slowly they come (a press and release inside one frame
    // would be no press), with the pointer over the window: without a window manager the keys go
    // to the window under it.
    for (int i = 0; menu && i < 12 && ReadAll(log).find("Title screen left") == std::string::npos; ++i) {
        std::system((xdotool + "mousemove 640 600 keydown space sleep 0.6 keyup space > /dev/null 2>&1").c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    menu = menu && WaitForLine(log, "Title screen left", 10);
    // Continue is 60 units above the centre, at 0.8 of the units on this 1280 x 800 display.
    const int x = 640, y = 400 - static_cast<int>(60 * kMenuScale);
    bool continued = false;
    for (int i = 0; menu && i < 10 && !continued; ++i) {
        std::system((xdotool + "mousemove " + std::to_string(x) + " " + std::to_string(y) +
                     " sleep 0.3 mousedown 1 sleep 0.6 mouseup 1 > /dev/null 2>&1")
                        .c_str());
        continued = WaitForLine(log, "[MenuController] Continue", 3);
    }
    const bool loaded = continued && WaitForLine(log, "[GameManager] Level '3. Meadows' ready", 90);
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(menu) << ReadAll(log);
    EXPECT_TRUE(continued) << ReadAll(log);
    EXPECT_TRUE(loaded) << ReadAll(log);
}

TEST_F(WindowPictureTest, ClosingTheWindowQuitsAndWritesBothStores) {
    const std::string log = (saves_ / "run.log").string();
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        brisal::test::DieWithParent(parent);
        const std::string command = Command("--window > '" + log + "' 2>&1");
        ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    Display* x = XOpenDisplay(display_.Name().c_str());
    ASSERT_NE(x, nullptr);
    // The window opens, then the game runs into the Introduction (a fresh save) for a while.
    Window window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!window && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        window = FindWindow(x, DefaultRootWindow(x), "Brisal");
    }
    ASSERT_NE(window, 0u) << ReadAll(log);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // What a window manager sends when the player clicks the close button.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &close);
    XFlush(x);
    int status = -1;
    for (int i = 0; i < 600 && ::waitpid(child, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "brisal kept running after its window was closed\n" << ReadAll(log);
    }
    XCloseDisplay(x);
    const std::string output = ReadAll(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[Window] The window was closed"), std::string::npos) << output;
    EXPECT_NE(output.find("Platform: quit requested"), std::string::npos) << output;
    // A first start: the progress store holds its first entry, the settings every option page's.
    EXPECT_EQ(ReadAll(saves_ / "Serializer" / "Profile").rfind("Init%1#", 0), 0u) << output;
    EXPECT_NE(ReadAll(saves_ / "SerializerSystem" / "Profile").find("graphicsOptions%1#"), std::string::npos)
        << output;
}

} // namespace
