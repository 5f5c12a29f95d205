#pragma once
// Calls a function every interval on a worker thread of its own, until stopped.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace engine {

/// A timer whose ticks run one at a time on one worker thread. A tick that runs longer than the
/// interval delays the next one instead of overlapping it; missed ticks are not made up in a burst.
class PeriodicTimer {
public:
    /// A stopped timer; `label` (optional) appears in Description(). A negative interval counts as 0.
    PeriodicTimer(std::chrono::milliseconds interval, std::function<void()> onTick, std::string label = {});
    /// Stops the timer. Do not destroy a timer from inside its own tick.
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    /// Starts ticking: the first tick comes one interval from now. Does nothing while running.
    void Start();
    /// Stops ticking and waits for a running tick to end; at once otherwise. Safe to call twice.
    /// Called from inside a tick it only asks the worker to end after that tick.
    void Stop();
    /// True between Start and Stop.
    bool IsRunning() const { return running_.load(); }
    /// The time between ticks.
    std::chrono::milliseconds Interval() const { return interval_; }
    /// Text like "PeriodicTimer(500 ms)" or "PeriodicTimer(500 ms, save buffer)".
    const std::string& Description() const { return description_; }
    /// Number of ticks that have finished since construction.
    std::uint64_t TickCount() const { return tickCount_.load(); }

private:
    void Run(std::stop_token stop);

    const std::chrono::milliseconds interval_;
    const std::function<void()> onTick_;
    const std::string description_;
    std::atomic<bool> running_{false};
    std::atomic<std::uint64_t> tickCount_{0};
    std::mutex controlMutex_; // serialises Start and Stop
    std::jthread worker_;
};

} // namespace engine
