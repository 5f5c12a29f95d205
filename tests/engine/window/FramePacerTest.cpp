// The time step a window gives each frame: the wall time of the frame before, bounded below
// (game code divides by it) and above (a stall is not played out as a burst), with what lies
// beyond the bound kept for the real-time clock.

#include "engine/window/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using engine::FramePacer;
using engine::FrameTime;

TEST(FramePacerTest, EachStepIsTheWallTimeOfTheFrameBefore) {
    using namespace std::chrono;
    struct Case {
        double wall; // seconds since the previous frame ended
        double step;
        double beyond;
    };
    const Case cases[] = {
        {1.0 / 60.0, 1.0 / 60.0, 0.0},            // at the display's rate
        {0.18, FramePacer::kLongestStep, 0.03},  // a slow frame: bounded, the rest real time only
        {0.05, 0.05, 0.0},                       // slower than the fixed step: physics catches up
        {4.0, FramePacer::kLongestStep, 3.85},   // a scene loaded inside the frame
        {0.0, FramePacer::kShortestStep, 0.0},   // no time at all measured
        {0.002, 0.002, 0.0},                     // faster than the display
    };
    FramePacer pacer;
    FramePacer::Clock::time_point now{};
    const FrameTime first = pacer.Measure(now, 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(first.step, 1.0 / 60.0) << "nothing to measure yet: the engine's step";
    EXPECT_EQ(first.beyond, 0.0);
    for (const Case& c : cases) {
        now += duration_cast<FramePacer::Clock::duration>(duration<double>(c.wall));
        const FrameTime time = pacer.Measure(now, 1.0 / 60.0);
        EXPECT_NEAR(time.step, c.step, 1e-6) << "after " << c.wall << " s";
        EXPECT_NEAR(time.beyond, c.beyond, 1e-6) << "after " << c.wall << " s";
        EXPECT_NEAR(time.step + time.beyond, std::max(c.wall, FramePacer::kShortestStep), 1e-6)
            << "real time keeps the wall's pace";
    }
}

} // namespace
