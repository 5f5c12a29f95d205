/*
 * Stateless scalar helpers for clamped blends, stepping, angle wrapping and rounding. The angle
 * functions build on each other: Repeat folds a difference into one turn, DeltaAngle makes it
 * signed, and MoveTowardsAngle and LerpAngle add it to the starting angle without wrapping the sum
 * again. The conversions to int round in float first and then go through ToIntSaturated.
 */
#include "engine/math/Mathf.h"

#include "engine/math/SmoothDamp.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Float to int without undefined behaviour: saturates at the int range, NaN gives 0.
int ToIntSaturated(float f) {
    // NaN must be caught first: it fails both range tests below and would reach the cast.
    if (!(f == f)) {
        return 0;
    }
    // 2^31 is exact in float while the largest int is not, hence >= here; -2^31 fits an int, so
    // the lower test is strict.
    if (f >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (f < -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(f);
}

} // namespace

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    // Also works with a above b: a = 20, b = 10, value = 15 gives -5 / -10 = 0.5.
    return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    return detail::SmoothDampStep(
        current, target, velocity, smoothTime, maxSpeed, deltaTime,
        [](float change, float maxChange) { return Clamp(change, -maxChange, maxChange); },
        [](float toTarget, float past) { return (toTarget > 0.0f) == (past > 0.0f); });
}

float Mathf::PingPong(float t, float length) {
    // With length 3, t = 4 stays 4 and gives 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::Repeat(float t, float length) {
    // floor rounds down, so -30 over 360 gives 330. The clamp catches rounding just outside the
    // range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped 340 becomes -20; exactly 180 stays positive.
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach, the target is returned as the caller wrote it, not as current + delta, which
    // may be a full turn away.
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

bool Mathf::Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    return std::fabs(b - a) < tolerance;
}

float Mathf::Round(float f) {
    // Explicit ties-to-even so the result does not depend on the floating-point rounding mode.
    const float down = std::floor(f);
    const float frac = f - down;
    if (frac < 0.5f) {
        return down;
    }
    if (frac > 0.5f) {
        return down + 1.0f;
    }
    // Halves only: -2.5 has down = -3, which is odd, so the result is -2.
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

int Mathf::RoundToInt(float f) {
    return ToIntSaturated(Round(f));
}

float Mathf::Floor(float f) {
    return std::floor(f);
}

int Mathf::FloorToInt(float f) {
    return ToIntSaturated(std::floor(f));
}

float Mathf::Ceil(float f) {
    return std::ceil(f);
}

int Mathf::CeilToInt(float f) {
    return ToIntSaturated(std::ceil(f));
}

} // namespace engine
