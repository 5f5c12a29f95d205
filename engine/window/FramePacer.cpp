#include "engine/window/FramePacer.h"

#include <thread>

namespace engine {

void FramePacer::Wait(double period) {
    using clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(period));
    const auto now = clock::now();
    if (!started_ || now > next_ + step) {
        started_ = true;
        next_ = now + step;
        return;
    }
    std::this_thread::sleep_until(next_);
    next_ += step;
}

} // namespace engine
