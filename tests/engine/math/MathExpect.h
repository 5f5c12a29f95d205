/*
 * Gives the math tests predicates that return a gtest AssertionResult, so a failing EXPECT_TRUE
 * prints the two vectors, or the angle between the two rotations, rather than a bare false.
 */
#pragma once
// Component-wise near-equality checks for the math tests.

#include <gtest/gtest.h>

#include "engine/math/QuaternionMath.h"
#include "engine/math/Types.h"

namespace engine::test {

inline ::testing::AssertionResult VectorNear(const Vector3& actual, const Vector3& expected,
                                             float tolerance) {
    const Vector3 d = glm::abs(actual - expected);
    // The bound is inclusive, so a tolerance of 0 asks for equal components. A NaN component fails
    // every comparison and so the check.
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

/// Same rotation (q and -q count as equal), within `degrees`.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float degrees = 0.01f) {
    // The angle is in degrees, like the tolerance.
    const float angle = QuaternionMath::Angle(actual, expected);
    if (angle <= degrees) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

} // namespace engine::test
