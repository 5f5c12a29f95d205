#pragma once
// Keeps a windowed game at real speed: each frame ends no sooner than one period after the last,
// so a frame step of the game clock takes that long on the wall clock. A frame that ran late
// starts a new schedule rather than rushing the next ones.

#include <chrono>

namespace engine {

class FramePacer {
public:
    /// Sleeps until `period` seconds after the previous call's deadline.
    void Wait(double period);

private:
    std::chrono::steady_clock::time_point next_{};
    bool started_ = false;
};

} // namespace engine
