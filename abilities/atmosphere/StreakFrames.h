#pragma once
// The frames of a streak swarm's passes, kept while streaks sleep through them: each frame's time
// and whether the streaks steered in it (a main camera was there), with the running sum of the
// frames' time. A sleeper compares the sum with the time its next course or sound needs; when
// woken it replays the frames it slept through, the same sums in the same order as the ticks it
// missed.

#include <cstdint>
#include <span>
#include <vector>

namespace brisal {

class StreakFrames {
public:
    struct Frame {
        float dt;
        bool steered; // a main camera was there: the streaks steered

    };

    /// The pass of a new frame: recorded before any streak ticks in it.
    void Record(float dt, bool steered) {
        log_.push_back({dt, steered});
        clock_ += dt;
    }
    /// The number of the frame recorded last.
    std::uint64_t now() const { return first_ + log_.size() - 1; }
    /// Seconds of the frames recorded since the log last started over.
    double clock() const { return clock_; }
    /// The frames numbered `from` up to `until` (not included), all recorded.
    std::span<const Frame> Between(std::uint64_t from, std::uint64_t until) const {
        return std::span<const Frame>(log_).subspan(static_cast<size_t>(from - first_),
                                                    static_cast<size_t>(until - from));
    }
    /// Frames before `from` are no longer needed.
    void ForgetBefore(std::uint64_t from) {
        log_.erase(log_.begin(), log_.begin() + static_cast<long>(from - first_));
        first_ = from;
    }
    /// Nobody sleeps: the log starts over after the frame recorded last, and the sum anew, so
    /// that it stays small and precise.
    void ForgetAll() {
        first_ += log_.size();
        log_.clear();
        clock_ = 0.0;
    }
    size_t size() const { return log_.size(); }

private:
    std::vector<Frame> log_;
    std::uint64_t first_ = 0;
    double clock_ = 0.0;
};

} // namespace brisal
