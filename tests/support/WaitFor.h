#pragma once
// Waiting on another thread in a test: polls `condition` until it holds, up to a generous limit so
// that a loaded CI machine does not fail the test.

#include <chrono>
#include <thread>

namespace brisal::test {

template <class Condition>
bool WaitFor(Condition condition, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace brisal::test
