#pragma once
// Keeps a windowed game on the wall clock. Each frame's time step is the wall time the frame
// before it took, so the game runs at real speed however fast it draws (the engine's fixed
// steps catch up inside the frame); a frame longer than kLongestStep (a scene loaded inside one
// frame, the window dragged) counts as that long, and the rest goes to the real-time clock only,
// so a stall is not played out as a burst of catching up. When the game asks for a frame rate,
// each frame ends no sooner than one period after the last; a frame that ran late starts a new
// schedule rather than rushing the next ones.

#include <chrono>

namespace engine {

/// The next frame's time step and the wall time beyond it that the frame before took.
struct FrameTime {
    double step = 0.0;
    double beyond = 0.0;
};

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    /// The longest time step a frame is given: under the engine's bound of eight fixed steps
    /// (0.16 s at 50 Hz), so the physics never drops steps inside it.
    static constexpr double kLongestStep = 0.15;
    /// The shortest: game code may divide by a frame's time.
    static constexpr double kShortestStep = 0.0005;

    /// Sleeps until `period` seconds after the previous call's deadline (0: no wait).
    void Wait(double period);
    /// Ends a frame at `now`: the step of the next one from the wall time since the last call;
    /// the first frame, with nothing to measure, gets `firstStep`.
    FrameTime Measure(Clock::time_point now, double firstStep);

private:
    Clock::time_point next_{};
    bool started_ = false;
    Clock::time_point last_{};
    bool measured_ = false;
};

} // namespace engine
