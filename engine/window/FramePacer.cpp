/*
 * Wait sleeps against a running deadline, while Measure turns the wall time between calls into a
 * step; the two share no state.
 */
#include "engine/window/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

// The engine runs at most eight fixed steps of 0.02 s in a frame and drops the rest.
static_assert(FramePacer::kLongestStep < 8 * 0.02);

void FramePacer::Wait(double period) {
    if (period <= 0.0) {
        started_ = false;
        return;
    }
    using clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(period));
    const auto now = clock::now();
    // With a period of 0.02 and a deadline of 1.00, a call at 1.01 keeps the schedule, but one at
    // 1.03 starts a new one.
    if (!started_ || now > next_ + step) {
        started_ = true;
        next_ = now + step;
        return;
    }
    std::this_thread::sleep_until(next_);
    next_ += step;
}

FrameTime FramePacer::Measure(Clock::time_point now, double firstStep) {
    FrameTime time;
    if (!measured_) {
        measured_ = true;
        last_ = now;
        time.step = firstStep;
        return time;
    }
    const double wall = std::max(0.0, std::chrono::duration<double>(now - last_).count());
    last_ = now;
    // A wall time of 0.4 s gives a step of 0.15 and 0.25 beyond.
    time.step = std::clamp(wall, kShortestStep, kLongestStep);
    time.beyond = std::max(0.0, wall - time.step);
    return time;
}

} // namespace engine
