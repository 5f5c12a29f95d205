#pragma once
// Quaternion helpers: Euler conversions, look and from-to rotations, interpolation. Angles in degrees;
// axis and Euler conventions as described in Types.h. Rotate a vector with `q * v`, combine with `a * b`
// (b is applied first).

#include "engine/math/Types.h"

namespace engine {

class QuaternionMath {
public:
    static Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

    /// Rotation by z degrees about Z, then x about X, then y about Y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees);
    /// Euler angles of `q` in degrees, each in 0..360; Euler(EulerAngles(q)) is the same rotation.
    /// At straight up/down pitch the roll (z) is reported as 0 and folded into the yaw.
    static Vector3 EulerAngles(const Quaternion& q);
    /// EulerAngles(q).y alone, bit for bit: the heading of something kept upright.
    static float Heading(const Quaternion& q);
    /// q * (0, 0, 1) bit for bit, without the general product's multiplications by the zeros.
    static Vector3 Forward(const Quaternion& q);
    /// Rotation of `degrees` about `axis` (any length); identity for a zero axis.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    /// Angle in degrees (0..360) and unit axis of `q`; identity gives 0 and +X.
    static void ToAngleAxis(const Quaternion& q, float& degrees, Vector3& axis);
    /// Rotation whose forward (+Z) is `forward` and whose up is as close to `upwards` as possible.
    /// A zero `forward` gives identity; `upwards` parallel to `forward` falls back to FromToRotation.
    static Quaternion LookRotation(const Vector3& forward,
                                   const Vector3& upwards = Vector3(0.0f, 1.0f, 0.0f));
    /// Shortest rotation turning direction `from` into direction `to`; identity when either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    /// `from` turned towards `to` by at most `maxDegreesDelta` (reaches `to`, never passes it).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    /// Angle in degrees (0..180) between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// Spherical interpolation along the short way; `t` clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    /// Spherical interpolation along the short way for any `t`.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation along the short way; `t` clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation along the short way for any `t`.
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// The opposite rotation.
    static Quaternion Inverse(const Quaternion& q);
    static float Dot(const Quaternion& a, const Quaternion& b);
    /// Unit-length copy of `q`; a zero quaternion becomes identity.
    static Quaternion Normalize(const Quaternion& q);
};

} // namespace engine
