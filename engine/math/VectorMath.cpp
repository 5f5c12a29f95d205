/*
 * Vector arithmetic for the 2D and 3D types, kept free of state: the only value carried between
 * calls is the velocity the caller passes to SmoothDamp. Where both sizes need the same edge-case
 * rules, the overloads forward to one template in the unnamed namespace, so a change there reaches
 * both. SmoothDamp borrows the shared spring step and supplies the two parts that depend on
 * dimension, a limit on the length of the change and a dot product test for overshoot.
 */
#include "engine/math/VectorMath.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/SmoothDamp.h"

namespace engine {

namespace {

template <class V>
V MoveTowardsImpl(const V& current, const V& target, float maxDistanceDelta) {
    const V to = target - current;
    const float sqrDistance = glm::dot(to, to);
    // Equal points leave here, so the division below has a length above zero. The sign check
    // matters because squaring would hide it: a delta of -2 steps away from the target, taking 0
    // with target 10 to -2.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + to / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <class V>
float AngleImpl(const V& from, const V& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // The limit is on the product of both lengths, so two vectors of length 1e-8 (product 1e-16)
    // give 0 as well.
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can put the cosine of parallel vectors just past 1, where acos gives NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

template <class V>
V ClampMagnitudeImpl(const V& v, float maxLength) {
    const float sqrLength = glm::dot(v, v);
    // Comparing squares saves the root for vectors that need shortening: (3, 4) with limit 2 has
    // 25 > 4 and becomes (1.2, 1.6).
    if (sqrLength > maxLength * maxLength) {
        return v / std::sqrt(sqrLength) * maxLength;
    }
    return v;
}

template <class V>
V NormalizeImpl(const V& v) {
    const float length = std::sqrt(glm::dot(v, v));
    // The inline Vector3 Normalize in the header repeats this rule; change both together.
    if (length > VectorMath::kNormalizeEpsilon) {
        return v / length;
    }
    return V(0.0f);
}

} // namespace

// At t >= 1 the clamped blends answer the end value itself: a + (b - a) * 1 need not equal b.
Vector3 VectorMath::Lerp(const Vector3& a, const Vector3& b, float t) {
    if (t >= 1.0f)
        return b;
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 VectorMath::Lerp(const Vector2& a, const Vector2& b, float t) {
    if (t >= 1.0f)
        return b;
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 VectorMath::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}

Vector2 VectorMath::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}

Vector3 VectorMath::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

Vector2 VectorMath::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

Vector3 VectorMath::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                               float smoothTime, float maxSpeed, float deltaTime) {
    // The speed limit applies to the length of the change; an overshoot is a landing past the
    // target seen from where we started.
    return detail::SmoothDampStep(
        current, target, velocity, smoothTime, maxSpeed, deltaTime,
        [](const Vector3& change, float maxChange) { return ClampMagnitudeImpl(change, maxChange); },
        [](const Vector3& toTarget, const Vector3& past) { return glm::dot(toTarget, past) > 0.0f; });
}

float VectorMath::Magnitude(const Vector3& v) {
    return std::sqrt(glm::dot(v, v));
}

float VectorMath::SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}

float VectorMath::Distance(const Vector3& a, const Vector3& b) {
    return Magnitude(a - b);
}

float VectorMath::Distance(const Vector2& a, const Vector2& b) {
    const Vector2 d = a - b;
    return std::sqrt(glm::dot(d, d));
}

float VectorMath::Angle(const Vector3& from, const Vector3& to) {
    return AngleImpl(from, to);
}

float VectorMath::Angle(const Vector2& from, const Vector2& to) {
    return AngleImpl(from, to);
}

float VectorMath::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    // Only the sign of the dot product counts, so the axis may have any length. From +Z to +X
    // about +Y the cross product is +Y, giving +90; swapped, -90.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 VectorMath::ClampMagnitude(const Vector3& v, float maxLength) {
    return ClampMagnitudeImpl(v, maxLength);
}

Vector2 VectorMath::ClampMagnitude(const Vector2& v, float maxLength) {
    return ClampMagnitudeImpl(v, maxLength);
}

Vector3 VectorMath::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = glm::dot(onNormal, onNormal);
    if (sqrLength < 1e-12f) {
        return Zero();
    }
    // Dividing by the squared length spares normalising onNormal: (3, 4, 0) onto (2, 0, 0) is 6 /
    // 4 = 1.5 times it, or (3, 0, 0).
    return onNormal * (glm::dot(v, onNormal) / sqrLength);
}

Vector3 VectorMath::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // A nearly zero normal projects to zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 VectorMath::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    // The normal appears twice, so flipping it changes nothing, but its length counts squared and
    // must be 1.
    return inDirection - 2.0f * glm::dot(inNormal, inDirection) * inNormal;
}

Vector2 VectorMath::Normalize(const Vector2& v) {
    return NormalizeImpl(v);
}

} // namespace engine
