/*
 * Turns one 128-bit state into integers, floats, points and rotations. Each draw goes through
 * NextUInt, which advances the state; Below maps its output to whole numbers and value to floats,
 * and the shapes are built on Signed. Rejection loops use a varying number of draws, so changing
 * one call shifts everything drawn after it from the same generator. Global chooses between a
 * thread's current generator and its own.
 */
#include "engine/math/Random.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {

// k must lie in 1..31, since a shift by 32 is undefined.
std::uint32_t RotateLeft(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Advances x through the reference, so repeated calls on one variable give successive outputs.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

} // namespace

Random::Random(std::uint32_t seed) {
    SetSeed(seed);
}

std::uint32_t Random::SeedFrom(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hash between platforms.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

namespace {
// Built with the default seed on the thread's first use.
Random& ThreadGenerator() {
    thread_local Random own;
    return own;
}
// Not owned: the generator must stay alive for as long as it is current here.
thread_local Random* current = nullptr;
} // namespace

Random& Random::Global() {
    return current ? *current : ThreadGenerator();
}

// Keep the returned pointer and pass it back later to restore the earlier choice, null included.
Random* Random::MakeCurrent(Random* generator) {
    Random* previous = current;
    current = generator;
    return previous;
}

void Random::ResetThreadGenerator() {
    // Reaches the thread's own generator even while another one is current, unlike InitState.
    ThreadGenerator().SetSeed(kDefaultSeed);
}

void Random::InitState(int seed) {
    Global().SetSeed(static_cast<std::uint32_t>(seed));
}

void Random::SetSeed(std::uint32_t seed) {
    std::uint64_t x = seed;
    // Two successive 64-bit outputs fill the four state words, low half first; reordering them
    // would change every seeded sequence.
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    state_.s = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
                static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
}

void Random::SetState(const State& state) {
    state_ = state;
    // An all-zero state would only ever produce zeros.
    if (state_.s[0] == 0 && state_.s[1] == 0 && state_.s[2] == 0 && state_.s[3] == 0) {
        SetSeed(kDefaultSeed);
    }
}

std::uint32_t Random::NextUInt() {
    // xoshiro128** (Blackman and Vigna).
    auto& s = state_.s;
    // The result and t both use s[1] from before the update, so they must be computed ahead of the
    // exclusive-ors.
    const std::uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

std::uint32_t Random::Below(std::uint32_t bound) {
    // Lemire's multiply-and-reject: unbiased, and the same draws on every platform.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * bound;
    // The high half of the product is the result, in 0..bound - 1; the low half tells whether this
    // draw would favour some results.
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound, worked out in 32 bits. For bound 6 it is 4, so products with a
        // low half of 0..3 are redrawn. The outer test skips the division for most draws when
        // bound is small.
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Equal ends draw nothing, so the sequence does not advance.
    if (minInclusive == maxExclusive) {
        return minInclusive;
    }
    // 64-bit arithmetic, because the distance between two ints can exceed the int range; it still
    // fits 32 unsigned bits.
    const std::int64_t lo = minInclusive;
    if (maxExclusive > minInclusive) {
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - lo);
        return static_cast<int>(lo + Below(span));
    }
    // Reversed ends count down from the first: Range(5, 2) has span 3 and gives 5, 4 or 3.
    const auto span = static_cast<std::uint32_t>(lo - maxExclusive);
    return static_cast<int>(lo - Below(span));
}

int Random::RangeInclusive(int a, int b) {
    const std::int64_t lo = a < b ? a : b;
    const std::int64_t hi = a < b ? b : a;
    const std::int64_t span = hi - lo + 1;
    // The full int range has 2^32 values, one more than a 32-bit bound can hold, so the raw output
    // serves directly.
    if (span > 0xffffffffll) {
        return static_cast<int>(static_cast<std::int32_t>(NextUInt()));
    }
    return static_cast<int>(lo + Below(static_cast<std::uint32_t>(span)));
}

float Random::Range(float a, float b) {
    const float t = value();
    // Returns b exactly, as a + (b - a) can round to a neighbour of it.
    if (t == 1.0f) {
        return b;
    }
    const float result = a + (b - a) * t;
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    // Rounding may carry the sum slightly past an end.
    return result < lo ? lo : (result > hi ? hi : result);
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out; double division is exact enough
    // and correctly rounded everywhere.
    const std::uint32_t bits = NextUInt() >> 8;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Signed() {
    return value() * 2.0f - 1.0f;
}

// The shapes below use rejection sampling and sqrt only (exactly rounded by IEEE 754), so they come
// out bit-identical everywhere, unlike sin/cos from the platform's math library.

Vector3 Random::insideUnitSphere() {
    // The ball fills about 52% of the cube, so a point takes about two tries on average.
    while (true) {
        const Vector3 p(Signed(), Signed(), Signed());
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

Vector2 Random::insideUnitCircle() {
    while (true) {
        const Vector2 p(Signed(), Signed());
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::onUnitSphere() {
    while (true) {
        const Vector3 p(Signed(), Signed(), Signed());
        const float lengthSquared = glm::dot(p, p);
        // The lower limit keeps very short vectors, and zero itself, out of the division.
        if (lengthSquared <= 1.0f && lengthSquared > 1e-4f) {
            return p / std::sqrt(lengthSquared);
        }
    }
}

Quaternion Random::rotation() {
    // A uniform point of the 4-ball, pushed onto the sphere, is a uniform unit quaternion.
    while (true) {
        // Separate declarators are initialised left to right, which fixes the order of the four
        // draws.
        const float w = Signed(), x = Signed(), y = Signed(), z = Signed();
        const float lengthSquared = w * w + x * x + y * y + z * z;
        if (lengthSquared <= 1.0f && lengthSquared > 1e-4f) {
            const float inv = 1.0f / std::sqrt(lengthSquared);
            return Quaternion(w * inv, x * inv, y * inv, z * inv);
        }
    }
}

void Random::ReportEmptyPick() {
    Log::Error("Random::Pick called with an empty list");
}

// Ends Pick for element types with no default constructor, where there is no value to return.
void Random::AbortEmptyPick() {
    std::abort();
}

} // namespace engine
