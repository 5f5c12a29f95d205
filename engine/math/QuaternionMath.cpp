#include "engine/math/QuaternionMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Rotations closer than this (as 1 - |dot|) count as equal.
constexpr float kDotEpsilon = 1e-6f;

Quaternion AxisRotation(float degrees, float ax, float ay, float az) {
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return Quaternion(std::cos(half), ax * s, ay * s, az * s);
}

// Degrees wrapped into [0, 360); values that round to 360 in float become 0.
float WrapDegrees(double degrees) {
    // fmod is exact, and within a turn either way it answers its argument itself (zeros keep
    // their sign): the angles an atan2 or asin gives skip the call.
    double wrapped = std::fabs(degrees) < 360.0 ? degrees : std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

// The yaw of EulerAngles, in radians, given its clamped sine of the pitch: away from the poles
// from R's third column; at them, where yaw and roll turn about one axis, all of it as yaw.
double YawOf(double w, double x, double y, double z, double sinPitch) {
    if (std::fabs(sinPitch) < 0.9999995) {
        const double m02 = 2.0 * (x * z + w * y);
        const double m22 = 1.0 - 2.0 * (x * x + y * y);
        return std::atan2(m02, m22);
    }
    const double m20 = 2.0 * (x * z - w * y);
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    return std::atan2(-m20, m00);
}

// -sin(pitch), R's m12, clamped.
double SinPitchOf(double w, double x, double y, double z) {
    const double m12 = 2.0 * (y * z - w * x);
    return std::clamp(-m12, -1.0, 1.0);
}

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

} // namespace

Quaternion QuaternionMath::Euler(float x, float y, float z) {
    const Quaternion turnY = AxisRotation(y, 0.0f, 1.0f, 0.0f);
    // A heading alone (x and z both +0, as upright walkers write it each frame): the turns about X
    // and Z are the identity to the bit (sin +0 is +0, cos +0 is 1), so their sines and cosines
    // are not worked out; the products with them are still made, for the signs of their zeros.
    if (std::bit_cast<std::uint32_t>(x) == 0 && std::bit_cast<std::uint32_t>(z) == 0) {
        const Quaternion none(1.0f, 0.0f, 0.0f, 0.0f);
        return turnY * none * none;
    }
    return turnY * AxisRotation(x, 1.0f, 0.0f, 0.0f) * AxisRotation(z, 0.0f, 0.0f, 1.0f);
}

Quaternion QuaternionMath::Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 QuaternionMath::EulerAngles(const Quaternion& q) {
    const Quaternion n = Normalize(q);
    const double w = n.w, x = n.x, y = n.y, z = n.z;
    // Entries of R = Ry * Rx * Rz (row, column): m12 = -sin(pitch).
    const double sinPitch = SinPitchOf(w, x, y, z);
    double pitch = std::asin(sinPitch);
    const double yaw = YawOf(w, x, y, z, sinPitch);
    double roll = 0.0;
    if (std::fabs(sinPitch) < 0.9999995) {
        const double m10 = 2.0 * (x * y + w * z);
        const double m11 = 1.0 - 2.0 * (x * x + z * z);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: yaw and roll turn about the same axis; the yaw holds it all.
        pitch = sinPitch > 0.0 ? 3.14159265358979323846 / 2.0 : -3.14159265358979323846 / 2.0;
    }
    return Vector3(WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg), WrapDegrees(roll * kRadToDeg));
}

float QuaternionMath::Heading(const Quaternion& q) {
    const Quaternion n = Normalize(q);
    const double w = n.w, x = n.x, y = n.y, z = n.z;
    return WrapDegrees(YawOf(w, x, y, z, SinPitchOf(w, x, y, z)) * kRadToDeg);
}

Quaternion QuaternionMath::AngleAxis(float degrees, const Vector3& axis) {
    // The world's up as written (+0, 1, +0), the axis every upright turn asks: normalised, it
    // comes back as it is (its length is exactly 1).
    if (std::bit_cast<std::uint32_t>(axis.x) == 0 && axis.y == 1.0f && std::bit_cast<std::uint32_t>(axis.z) == 0)
        return AxisRotation(degrees, 0.0f, 1.0f, 0.0f);
    const Vector3 unit = VectorMath::Normalize(axis);
    if (unit == Vector3(0.0f)) {
        return Identity();
    }
    return AxisRotation(degrees, unit.x, unit.y, unit.z);
}

void QuaternionMath::ToAngleAxis(const Quaternion& q, float& degrees, Vector3& axis) {
    const Quaternion n = Normalize(q);
    const float w = std::clamp(n.w, -1.0f, 1.0f);
    degrees = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    const float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    if (s < 1e-6f) {
        axis = Vector3(1.0f, 0.0f, 0.0f);
        degrees = 0.0f;
        return;
    }
    axis = Vector3(n.x, n.y, n.z) / s;
}

Quaternion QuaternionMath::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 z = VectorMath::Normalize(forward);
    if (z == Vector3(0.0f)) {
        return Identity();
    }
    const Vector3 x = VectorMath::Normalize(glm::cross(upwards, z));
    if (x == Vector3(0.0f)) {
        return FromToRotation(VectorMath::Forward(), z);
    }
    const Vector3 y = glm::cross(z, x);
    return Normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion QuaternionMath::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = VectorMath::Normalize(from);
    const Vector3 b = VectorMath::Normalize(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) {
        return Identity();
    }
    const float d = glm::dot(a, b);
    if (d >= 1.0f - kDotEpsilon) {
        return Identity();
    }
    if (d <= -1.0f + kDotEpsilon) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vector3 axis = glm::cross(VectorMath::Right(), a);
        if (glm::dot(axis, axis) < 1e-6f) {
            axis = glm::cross(VectorMath::Up(), a);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 axis = glm::cross(a, b);
    const float s = std::sqrt((1.0f + d) * 2.0f);
    return Normalize(Quaternion(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

Quaternion QuaternionMath::RotateTowards(const Quaternion& from, const Quaternion& to,
                                         float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

float QuaternionMath::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - kDotEpsilon ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion QuaternionMath::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion QuaternionMath::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
        end = -b;
        cosine = -cosine;
    }
    if (cosine > 1.0f - kDotEpsilon) {
        // Nearly equal: sin(theta) is too small to divide by, and a straight blend is exact enough.
        return Normalize(a * (1.0f - t) + end * t);
    }
    const float theta = std::acos(std::min(cosine, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize(a * wa + end * wb);
}

Quaternion QuaternionMath::Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

} // namespace engine
