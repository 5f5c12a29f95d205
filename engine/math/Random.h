#pragma once
// Seeded random numbers, identical on every platform and standard library: xoshiro128** seeded through
// SplitMix64, with our own mappings to ranges (no std distributions). Not thread-safe: one generator per
// thread; each engine has its own, which Global returns while that engine runs.

#include <array>
#include <cassert>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

class Random {
public:
    /// Seed of the global generator until InitState is called (runs are reproducible by default).
    static constexpr std::uint32_t kDefaultSeed = 0x5eed2024u;

    /// Full generator state, for saving and restoring a sequence.
    struct State {
        std::array<std::uint32_t, 4> s{};
        friend bool operator==(const State&, const State&) = default;
    };

    explicit Random(std::uint32_t seed = kDefaultSeed);

    /// The generator the game code draws from: the running engine's, or this thread's own when no
    /// engine runs.
    static Random& Global();
    /// Reseeds the generator Global returns.
    static void InitState(int seed);
    /// Makes `generator` the one Global returns on this thread (null: the thread's own); returns the
    /// one it replaces. The engine calls it as it becomes current.
    static Random* MakeCurrent(Random* generator);
    /// Restarts the thread's own generator from kDefaultSeed.
    static void ResetThreadGenerator();

    /// A seed made from a name (FNV-1a), for a generator of an object's own: cosmetic draws then
    /// follow the object, and placing one does not move what the shared generator gives others.
    static std::uint32_t SeedFrom(std::string_view name);

    /// Restarts this generator's sequence from `seed`.
    void SetSeed(std::uint32_t seed);
    State GetState() const { return state_; }
    void SetState(const State& state);

    /// Next raw 32-bit output.
    std::uint32_t NextUInt();

    /// Whole number from minInclusive up to but excluding maxExclusive, as the game code states it
    /// ("0 to 5" with 5 exclusive gives 0..4). Equal ends give minInclusive; when maxExclusive is below
    /// minInclusive the result lies in maxExclusive + 1 .. minInclusive (the first end still included).
    int Range(int minInclusive, int maxExclusive);
    /// Whole number from a to b with both ends included, in either order.
    int RangeInclusive(int a, int b);
    /// Real number between a and b with both ends included, in either order.
    float Range(float a, float b);
    /// Real number in 0..1, both ends included.
    float value();
    /// Point inside or on the unit ball.
    Vector3 insideUnitSphere();
    /// Point inside or on the unit disc.
    Vector2 insideUnitCircle();
    /// Point on the unit sphere (unit length).
    Vector3 onUnitSphere();
    /// Uniformly distributed rotation.
    Quaternion rotation();

    /// A uniformly chosen element. The list must not be empty: that asserts in debug builds; release
    /// builds log an error and return a default-constructed value. Use PickOrNull when empty is possible.
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        assert(!items.empty() && "Random::Pick on an empty list");
        if (items.empty()) {
            ReportEmptyPick();
            if constexpr (std::is_default_constructible_v<T>) {
                static const T fallback{};
                return fallback;
            } else {
                AbortEmptyPick();
            }
        }
        return items[Below(static_cast<std::uint32_t>(items.size()))];
    }
    /// A uniformly chosen element, or nullptr for an empty list (draws nothing then).
    template <class T>
    const T* PickOrNull(const std::vector<T>& items) {
        if (items.empty()) {
            return nullptr;
        }
        return &items[Below(static_cast<std::uint32_t>(items.size()))];
    }

private:
    // Unbiased whole number in 0 .. bound - 1 (bound > 0).
    std::uint32_t Below(std::uint32_t bound);
    // Component in -1..1, both ends included.
    float Signed();
    static void ReportEmptyPick();
    [[noreturn]] static void AbortEmptyPick();

    State state_;
};

} // namespace engine
