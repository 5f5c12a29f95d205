#include "engine/platform/PeriodicTimer.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace engine {

namespace {
std::string MakeDescription(std::chrono::milliseconds interval, const std::string& label) {
    if (label.empty())
        return fmt::format("PeriodicTimer({} ms)", interval.count());
    return fmt::format("PeriodicTimer({} ms, {})", interval.count(), label);
}

// The timer whose worker runs on this thread, so Stop can tell it is called from inside a tick
// without reading worker_, which Start may be assigning on another thread.
thread_local const PeriodicTimer* currentTimer = nullptr;
} // namespace

PeriodicTimer::PeriodicTimer(std::chrono::milliseconds interval, std::function<void()> onTick,
                             std::string label)
    : interval_(std::max(interval, std::chrono::milliseconds::zero())), onTick_(std::move(onTick)),
      description_(MakeDescription(interval_, label)) {}

PeriodicTimer::~PeriodicTimer() {
    Stop();
}

void PeriodicTimer::Start() {
    std::lock_guard control(controlMutex_);
    if (running_.load())
        return;
    // A worker that was told to stop from inside its own tick may still be winding down.
    if (worker_.joinable())
        worker_.join();
    running_ = true;
    worker_ = std::jthread([this](std::stop_token stop) { Run(std::move(stop)); });
}

void PeriodicTimer::Stop() {
    if (currentTimer == this) {
        // Joining ourselves would deadlock; the loop sees running_ once this tick returns.
        running_ = false;
        return;
    }
    std::lock_guard control(controlMutex_);
    running_ = false;
    if (!worker_.joinable())
        return;
    // request_stop wakes the condition variable's wait at once, so a long interval does not delay Stop.
    worker_.request_stop();
    worker_.join();
}

void PeriodicTimer::Run(std::stop_token stop) {
    currentTimer = this;
    auto deadline = std::chrono::steady_clock::now() + interval_;
    // Only a stop request wakes the wait early, and it reaches the condition variable through the
    // token, so the mutex and condition variable need not be shared with anyone.
    std::mutex waitMutex;
    std::condition_variable_any wakeUp;
    std::unique_lock lock(waitMutex);
    while (!stop.stop_requested()) {
        // Nothing but the deadline or a stop request ends the wait, hence the predicate that never holds.
        wakeUp.wait_until(lock, stop, deadline, [] { return false; });
        if (stop.stop_requested())
            break;
        lock.unlock();
        try {
            if (onTick_)
                onTick_();
        } catch (const std::exception& error) {
            Log::Error("{}: tick failed: {}", description_, error.what());
        } catch (...) {
            Log::Error("{}: tick failed with an unknown exception", description_);
        }
        ++tickCount_;
        if (!running_.load())
            break; // stopped from inside the tick
        lock.lock();
        deadline += interval_;
        auto now = std::chrono::steady_clock::now();
        if (deadline < now)
            deadline = now; // an overlong tick delays the next one; skipped ticks are not replayed
    }
}

} // namespace engine
