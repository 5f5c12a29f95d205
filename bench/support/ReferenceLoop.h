#pragma once
// A fixed piece of work to measure frames against: on a shared machine wall times move by 2x
// between runs minutes apart, while the ratio of a frame to this loop, timed in the same run,
// moves less. The loop's instruction count is known (callgrind); it runs several instructions a
// cycle where a frame runs one or two, so the ratio compares frames with frames, not with the loop.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace bench {

/// Instructions one ReferenceLoop() runs in the release build (callgrind, GCC 12 -O3).
constexpr double kReferenceInstructions = 148'051.0;

/// Table lookups, integer and float arithmetic and a branch in a dependent chain: the mix of a
/// game frame's plain code rather than of a tight numeric kernel.
[[gnu::noinline]] inline std::uint64_t ReferenceLoop() {
    std::uint32_t table[64];
    for (std::uint32_t i = 0; i < 64; ++i)
        table[i] = i * 2654435761u;
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    float sum = 0.0f;
    benchmark::DoNotOptimize(table);
    // About 18.5 instructions an iteration; kReferenceInstructions is the measured total.
    for (int i = 0; i < 8'000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        const std::uint32_t slot = static_cast<std::uint32_t>(state) & 63u;
        table[slot] += static_cast<std::uint32_t>(state >> 32);
        if (table[slot] & 1u)
            sum += 0.5f;
        benchmark::DoNotOptimize(sum);
    }
    return state + static_cast<std::uint64_t>(sum);
}

/// Seconds of the fastest of `rounds` runs of the loop: the machine's speed right now.
inline double ReferenceSeconds(int rounds = 200) {
    double best = 1e30;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReferenceLoop());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = seconds < best ? seconds : best;
    }
    return best;
}

} // namespace bench
