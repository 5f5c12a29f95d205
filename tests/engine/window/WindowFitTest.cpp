// Where the window goes on its display and the modes the option pages offer there: a request
// larger than the display never opens partly off it (the player would see a piece of the picture
// and click beside what is drawn).

#include "engine/window/WindowFit.h"

#include <gtest/gtest.h>

namespace {

using engine::DesktopRect;
using engine::FullScreenMode;
using engine::Resolution;
using engine::WindowFit;

struct FitCase {
    const char* name;
    int width, height;
    FullScreenMode mode;
    DesktopRect usable;
    DesktopRect want;
};

TEST(WindowFitTest, PlacesTheRequestInsideTheDisplay) {
    const DesktopRect display{0, 0, 1280, 720};
    const DesktopRect panel{0, 32, 1280, 688}; // a desktop panel along the top
    const FitCase cases[] = {
        {"a window larger than the display is the display", 1920, 1080, FullScreenMode::Windowed, display,
         {0, 0, 1280, 720}},
        {"and stays under the panel", 1920, 1080, FullScreenMode::Windowed, panel, {0, 32, 1280, 688}},
        {"a smaller window is centred in the usable area", 800, 600, FullScreenMode::Windowed, panel,
         {240, 76, 800, 600}},
        {"each side is clamped on its own", 1000, 1080, FullScreenMode::Windowed, display, {140, 0, 1000, 720}},
        {"full screen covers the display, panel too", 1920, 1080, FullScreenMode::FullScreenWindow, panel, display},
        {"so does exclusive full screen", 800, 600, FullScreenMode::ExclusiveFullScreen, panel, display},
        {"a maximized window fills the usable area", 800, 600, FullScreenMode::MaximizedWindow, panel, panel},
        {"no usable area known: the whole display", 1920, 1080, FullScreenMode::Windowed, DesktopRect{},
         display},
        {"a size below 1 is 1", 0, -5, FullScreenMode::Windowed, display, {639, 359, 1, 1}},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(WindowFit::Place(c.width, c.height, c.mode, display, c.usable), c.want) << c.name;

    // A second display to the right keeps its own origin.
    const DesktopRect second{1280, 0, 1920, 1080};
    EXPECT_EQ(WindowFit::Place(1280, 720, FullScreenMode::Windowed, second, second),
              (DesktopRect{1600, 180, 1280, 720}));
}

TEST(WindowFitTest, OffersTheModesThatFitThenTheDisplaysOwn) {
    const std::vector<Resolution> offered{{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}};
    auto sizes = [](const std::vector<Resolution>& modes) {
        std::vector<std::pair<int, int>> out;
        for (const Resolution& m : modes)
            out.emplace_back(m.width, m.height);
        return out;
    };
    using Sizes = std::vector<std::pair<int, int>>;
    EXPECT_EQ(sizes(WindowFit::Modes(offered, 1280, 720, 60)), (Sizes{{1280, 720}}));
    EXPECT_EQ(sizes(WindowFit::Modes(offered, 1280, 800, 60)), (Sizes{{1280, 720}, {1280, 800}}));
    EXPECT_EQ(sizes(WindowFit::Modes(offered, 2560, 1440, 60)),
              (Sizes{{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}}));
    // A display smaller than every mode still offers itself, at its refresh rate.
    const auto small = WindowFit::Modes(offered, 1024, 768, 75);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0], (Resolution{1024, 768, 75}));
    EXPECT_EQ(WindowFit::Modes(offered, 800, 600, 0)[0].refreshRate, 60) << "an unknown rate reads as 60";
}

} // namespace
