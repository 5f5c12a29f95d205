/*
 * Drives a timer that runs a callback on a worker thread, checking its spacing, its stopping and
 * restarting, and what a throwing callback does to it. The worker and the test share counters
 * through atomics, or a vector under a mutex. Where ticks are needed, a test polls with WaitFor
 * until enough have come, so a slow machine only takes longer. State the callback uses is declared
 * before the timer and therefore outlives it, even when a failed ASSERT leaves the test early.
 */
#include "engine/platform/PeriodicTimer.h"

#include "engine/base/Log.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;

using brisal::test::WaitFor;

TEST(PeriodicTimer, TicksOnOneWorkerThread) {
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    PeriodicTimer timer(5ms, [&] {
        std::lock_guard lock(mutex);
        threads.push_back(std::this_thread::get_id());
    });
    EXPECT_FALSE(timer.IsRunning());
    timer.Start();
    EXPECT_TRUE(timer.IsRunning());
    ASSERT_TRUE(WaitFor([&] { return timer.TickCount() >= 3; }));
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());

    std::lock_guard lock(mutex);
    ASSERT_GE(threads.size(), 3u);
    for (auto id : threads) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, threads.front());
    }
}

TEST(PeriodicTimer, ASlowTickDelaysTheNextInsteadOfOverlapping) {
    std::atomic<int> inside{0};
    std::atomic<int> mostInside{0};
    PeriodicTimer timer(1ms, [&] {
        int now = ++inside;
        int seen = mostInside.load();
        // Raises the stored maximum to now. A failed exchange reloads seen, so the loop ends once
        // the stored value is at least now; two overlapping ticks would leave 2 here.
        while (now > seen && !mostInside.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(15ms); // fifteen intervals
        --inside;
    });
    timer.Start();
    ASSERT_TRUE(WaitFor([&] { return timer.TickCount() >= 4; }));
    timer.Stop();
    EXPECT_EQ(mostInside.load(), 1);
    EXPECT_EQ(inside.load(), 0) << "Stop returns only after the running tick has ended";
}

TEST(PeriodicTimer, StopWakesTheWorkerWithoutWaitingForTheInterval) {
    std::atomic<int> ticks{0};
    PeriodicTimer timer(std::chrono::hours(1), [&] { ++ticks; });
    timer.Start();
    auto before = std::chrono::steady_clock::now();
    timer.Stop();
    // An hour-long interval: Stop either wakes the worker or hangs the test.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
    EXPECT_EQ(ticks.load(), 0) << "the first tick comes one interval after Start";
    timer.Stop(); // a second Stop is harmless
}

TEST(PeriodicTimer, StopsInItsDestructorAndCanBeRestarted) {
    std::atomic<int> ticks{0};
    {
        PeriodicTimer never(1ms, [&] { ++ticks; });
        never.Stop(); // stopping a timer that never started
    }
    {
        PeriodicTimer timer(1ms, [&] { ++ticks; });
        timer.Start();
        timer.Start(); // no second worker
        ASSERT_TRUE(WaitFor([&] { return ticks.load() >= 2; }));
        timer.Stop();
        // Read after Stop has returned, so it is the final count of the first run; the 20 ms that
        // follow would fit about twenty more ticks.
        int afterStop = ticks.load();
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(ticks.load(), afterStop) << "no tick after Stop";
        timer.Start();
        // The counter carries on from the first run, so only a value above afterStop proves the
        // restart.
        ASSERT_TRUE(WaitFor([&] { return ticks.load() > afterStop; }));
    } // the destructor stops the running timer
}

TEST(PeriodicTimer, StopFromInsideATickEndsTheTimer) {
    std::atomic<int> ticks{0};
    PeriodicTimer* self = nullptr;
    PeriodicTimer timer(1ms, [&] {
        ++ticks;
        self->Stop();
    });
    // Set before Start, because the very first tick already goes through this pointer.
    self = &timer;
    timer.Start();
    // Stop runs on the worker here, so the test thread can learn of it only by polling.
    ASSERT_TRUE(WaitFor([&] { return !timer.IsRunning(); }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks.load(), 1);
    timer.Stop();
}

TEST(PeriodicTimer, AThrowingTickIsLoggedAndTheTimerGoesOn) {
    LogCapture log;
    std::atomic<int> ticks{0};
    PeriodicTimer timer(
        1ms,
        [&] {
            if (++ticks == 1)
                throw std::runtime_error("disk on fire");
        },
        "save buffer");
    timer.Start();
    // Only the first tick throws; reaching three shows that at least two more ran after it.
    ASSERT_TRUE(WaitFor([&] { return ticks.load() >= 3; }));
    timer.Stop();
    EXPECT_EQ(log.Count(LogLevel::Error, "disk on fire"), 1);
    EXPECT_TRUE(log.Contains("PeriodicTimer(1 ms, save buffer)"));
}

TEST(PeriodicTimer, DescribesItsInterval) {
    PeriodicTimer plain(500ms, [] {});
    EXPECT_EQ(plain.Description(), "PeriodicTimer(500 ms)");
    EXPECT_EQ(plain.Interval(), 500ms);
    PeriodicTimer negative(-5ms, [] {});
    // An interval below zero is raised to zero: -5 ms becomes 0 ms.
    EXPECT_EQ(negative.Interval(), 0ms);
}

} // namespace
} // namespace engine
