#pragma once
// Quaternion helpers: Euler conversions, look and from-to rotations, interpolation. Angles in degrees;
// axis and Euler conventions as described in Types.h. Rotate a vector with `q * v`, combine with `a * b`
// (b is applied first).

#include "engine/math/Types.h"

#include <cmath>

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
    /// The general product is v + (cross(u, v) * w + cross(u, cross(u, v))) * 2 with u = (x, y, z).
    /// With v = (0, 0, 1) the terms left out are products by zero, which can only turn the sign of
    /// a zero, and the sums with v's own 0, 0 and 1 wipe that sign out: what remains are the same
    /// roundings in the same order. Inline, as are Dot, Normalize and LerpUnclamped: every mover
    /// asks them each frame, and the calls cost about as much as the sums.
    static Vector3 Forward(const Quaternion& q) {
        return {0.0f + (q.y * q.w + q.x * q.z) * 2.0f, 0.0f + (q.y * q.z - q.x * q.w) * 2.0f,
                1.0f - (q.x * q.x + q.y * q.y) * 2.0f};
    }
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
    /// Normalised linear interpolation along the short way; `t` clamped to 0..1 (as Mathf::Clamp01,
    /// whose header includes this one).
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return LerpUnclamped(a, b, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    /// Normalised linear interpolation along the short way for any `t`.
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
        const Quaternion end = Dot(a, b) < 0.0f ? -b : b;
        return Normalize(a * (1.0f - t) + end * t);
    }
    /// The opposite rotation.
    static Quaternion Inverse(const Quaternion& q);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    }
    /// Unit-length copy of `q`; a zero quaternion becomes identity.
    static Quaternion Normalize(const Quaternion& q) {
        const float length = std::sqrt(Dot(q, q));
        if (length < 1e-12f)
            return Identity();
        return Quaternion(q.w / length, q.x / length, q.y / length, q.z / length);
    }
};

} // namespace engine
