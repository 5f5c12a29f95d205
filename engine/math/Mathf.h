#pragma once
// Scalar math helpers in the forms the game code uses (clamped lerps, springs, angle wrapping).
// Including this header also brings the vector and quaternion helpers (VectorMath, QuaternionMath).

#include <limits>

#include "engine/math/QuaternionMath.h"
#include "engine/math/Types.h"
#include "engine/math/VectorMath.h"

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    /// Degrees to radians factor.
    static constexpr float Deg2Rad = PI / 180.0f;
    /// Radians to degrees factor.
    static constexpr float Rad2Deg = 180.0f / PI;
    /// Smallest positive float (a denormal), as the game code's Epsilon means; not a tolerance.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    /// `value` limited to min..max.
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    /// `value` limited to min..max.
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    /// `value` limited to 0..1.
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    /// a + (b - a) * t with `t` clamped to 0..1; exactly b at t >= 1.
    static constexpr float Lerp(float a, float b, float t) { return t >= 1.0f ? b : a + (b - a) * Clamp01(t); }
    /// a + (b - a) * t for any `t`.
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where `value` lies between a and b, clamped to 0..1; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    /// Steps `current` towards `target` by at most `maxDelta` without passing it.
    static float MoveTowards(float current, float target, float maxDelta);
    /// Hermite ease from `from` to `to` (zero slope at both ends); `t` is clamped to 0..1.
    static float SmoothStep(float from, float to, float t);
    /// Critically damped spring towards `target` that reaches it in about `smoothTime` seconds.
    /// `velocity` carries the spring's speed between calls; the step never overshoots the target.
    /// `maxSpeed` limits the speed (Infinity for none). A `deltaTime` <= 0 returns `current` unchanged.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);

    /// Value going 0 -> length -> 0 as `t` grows, period 2 * length.
    static float PingPong(float t, float length);
    /// `t` wrapped into 0..length (never negative).
    static float Repeat(float t, float length);
    /// Shortest signed difference target - current in degrees, in -180..180.
    static float DeltaAngle(float current, float target);
    /// MoveTowards for angles in degrees, going the short way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// Lerp for angles in degrees, going the short way round; `t` clamped.
    static float LerpAngle(float a, float b, float t);
    /// True when a and b differ by less than a relative tolerance of 1e-6 (or a tiny absolute one).
    static bool Approximately(float a, float b);
    /// 1 for values >= 0 (zero included), -1 otherwise.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    /// Nearest whole number; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), as the game code expects.
    static float Round(float f);
    /// Round() as an int.
    static int RoundToInt(float f);
    static float Floor(float f);
    static int FloorToInt(float f);
    static float Ceil(float f);
    static int CeilToInt(float f);
};

} // namespace engine
