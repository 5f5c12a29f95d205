#pragma once
// Vector helpers in the forms the game code uses; angles in degrees, axes as described in Types.h.

#include "engine/math/Types.h"

#include <cmath>

namespace engine {

class VectorMath {
public:
    static Vector3 Zero() { return Vector3(0.0f, 0.0f, 0.0f); }
    static Vector3 One() { return Vector3(1.0f, 1.0f, 1.0f); }
    /// +Y.
    static Vector3 Up() { return Vector3(0.0f, 1.0f, 0.0f); }
    static Vector3 Down() { return Vector3(0.0f, -1.0f, 0.0f); }
    /// +X.
    static Vector3 Right() { return Vector3(1.0f, 0.0f, 0.0f); }
    static Vector3 Left() { return Vector3(-1.0f, 0.0f, 0.0f); }
    /// +Z.
    static Vector3 Forward() { return Vector3(0.0f, 0.0f, 1.0f); }
    static Vector3 Back() { return Vector3(0.0f, 0.0f, -1.0f); }

    /// Blend from a to b; `t` clamped to 0..1.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    /// Blend from a to b for any `t`.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    /// Steps `current` straight towards `target` by at most `maxDistanceDelta` without passing it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    /// Critically damped spring towards `target` (see Mathf::SmoothDamp); `maxSpeed` limits the speed's
    /// length; never overshoots; a `deltaTime` <= 0 returns `current` unchanged.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    static float Magnitude(const Vector3& v);
    static float SqrMagnitude(const Vector3& v);
    static float Distance(const Vector3& a, const Vector3& b);
    static float Distance(const Vector2& a, const Vector2& b);
    /// Unsigned angle between two directions in degrees (0..180); 0 when either is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    static float Angle(const Vector2& from, const Vector2& to);
    /// Angle(from, to) signed by the turn's sense about `axis`: positive when from x to points along axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    /// `v` shortened to at most `maxLength`, direction kept.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    /// Component of `v` along `onNormal` (any length); zero when `onNormal` is (nearly) zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    /// `v` with its component along `planeNormal` removed.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    /// `inDirection` mirrored off the plane with unit normal `inNormal`.
    static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
    /// Below this length a vector has no usable direction.
    static constexpr float kNormalizeEpsilon = 1e-5f;
    /// Unit vector along `v`; a (nearly) zero vector stays zero instead of becoming NaN. Inline:
    /// each look rotation asks it twice, and the call cost about as much as the sums.
    static Vector3 Normalize(const Vector3& v) {
        const float length = std::sqrt(glm::dot(v, v));
        if (length > kNormalizeEpsilon)
            return v / length;
        return Vector3(0.0f);
    }
    static Vector2 Normalize(const Vector2& v);
};

} // namespace engine
