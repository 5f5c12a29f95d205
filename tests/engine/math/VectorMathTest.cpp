/*
 * Pins the vector helpers to small hand-computed cases, with attention to zero-length input, where
 * a plain formula would divide by zero. Results that should be exact, such as a clamped end point
 * or an untouched vector, are compared with tolerance 0, and computed ones with a small slack. The
 * last test runs SmoothDamp as a loop, feeding position and velocity back in at each step.
 */
#include "engine/math/VectorMath.h"

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using test::VectorNear;

TEST(VectorMathTest, AnglesInDegrees) {
    EXPECT_FLOAT_EQ(VectorMath::Angle(VectorMath::Forward(), VectorMath::Right()), 90.0f);
    EXPECT_FLOAT_EQ(VectorMath::Angle(Vector3(1, 0, 0), Vector3(-3, 0, 0)), 180.0f);
    // A zero vector has no direction; the angle is defined as 0 instead of NaN.
    EXPECT_FLOAT_EQ(VectorMath::Angle(Vector3(0), Vector3(1, 0, 0)), 0.0f);
    EXPECT_NEAR(VectorMath::Angle(Vector2(1, 0), Vector2(1, 1)), 45.0f, 1e-4f);
    // Turning forward to right is a positive turn about up (left-handed, Y up).
    EXPECT_FLOAT_EQ(VectorMath::SignedAngle(VectorMath::Forward(), VectorMath::Right(), VectorMath::Up()),
                    90.0f);
    // Swapping the two directions flips the sign.
    EXPECT_FLOAT_EQ(VectorMath::SignedAngle(VectorMath::Right(), VectorMath::Forward(), VectorMath::Up()),
                    -90.0f);
}

TEST(VectorMathTest, ProjectionsAndReflection) {
    const Vector3 v(3, 4, 5);
    // The axis need not be of unit length: the dot product 8 over the squared length 4 is 2, and
    // twice the axis gives (0, 4, 0).
    EXPECT_TRUE(VectorNear(VectorMath::Project(v, Vector3(0, 2, 0)), Vector3(0, 4, 0), 1e-6f));
    EXPECT_TRUE(VectorNear(VectorMath::Project(v, Vector3(0)), Vector3(0), 0.0f));
    EXPECT_TRUE(VectorNear(VectorMath::ProjectOnPlane(v, Vector3(0, 1, 0)), Vector3(3, 0, 5), 1e-6f));
    EXPECT_TRUE(
        VectorNear(VectorMath::Reflect(Vector3(1, -1, 0), Vector3(0, 1, 0)), Vector3(1, 1, 0), 1e-6f));
}

TEST(VectorMathTest, LengthsStayUsable) {
    EXPECT_TRUE(VectorNear(VectorMath::Normalize(Vector3(0, 0, 3)), Vector3(0, 0, 1), 1e-6f));
    EXPECT_TRUE(VectorNear(VectorMath::Normalize(Vector3(0)), Vector3(0), 0.0f)); // not NaN
    // Not zero, but short enough to be treated as zero rather than scaled up to length 1.
    EXPECT_TRUE(VectorNear(VectorMath::Normalize(Vector3(1e-7f, 0, 0)), Vector3(0), 0.0f));
    EXPECT_TRUE(VectorNear(VectorMath::ClampMagnitude(Vector3(0, 10, 0), 2.0f), Vector3(0, 2, 0), 1e-6f));
    // Already under the limit, so it comes back unchanged; clamping only shortens.
    EXPECT_TRUE(VectorNear(VectorMath::ClampMagnitude(Vector3(0, 1, 0), 2.0f), Vector3(0, 1, 0), 0.0f));
    EXPECT_FLOAT_EQ(VectorMath::Distance(Vector3(1, 2, 3), Vector3(1, 2, 8)), 5.0f);
}

TEST(VectorMathTest, LerpAndMoveTowards) {
    const Vector3 a(0, 0, 0);
    const Vector3 b(10, 0, 0);
    EXPECT_TRUE(VectorNear(VectorMath::Lerp(a, b, 1.5f), b, 0.0f));
    EXPECT_TRUE(VectorNear(VectorMath::LerpUnclamped(a, b, 1.5f), Vector3(15, 0, 0), 1e-6f));
    EXPECT_TRUE(VectorNear(VectorMath::MoveTowards(a, b, 4.0f), Vector3(4, 0, 0), 1e-6f));
    // The step of 40 exceeds the distance of 10, so the result is b exactly.
    EXPECT_TRUE(VectorNear(VectorMath::MoveTowards(a, b, 40.0f), b, 0.0f));
}

TEST(VectorMathTest, SmoothDampReachesTargetWithoutOvershoot) {
    const Vector3 target(4, -2, 6);
    Vector3 position(0);
    Vector3 velocity(0);
    float previousDistance = VectorMath::Distance(position, target);
    // 600 steps of 1/30 s make 20 s, 80 times the smoothing time, ample to settle on the target.
    for (int i = 0; i < 600; ++i) {
        position = VectorMath::SmoothDamp(position, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 30.0f);
        const float distance = VectorMath::Distance(position, target);
        // The distance alone would miss a small jump past the target, hence the second check. Its
        // dot product starts at 16 + 4 + 36 = 56, shrinks to 0 at the target and turns negative
        // beyond it.
        ASSERT_LE(distance, previousDistance + 1e-6f) << "step " << i;
        // Still on the start side of the target.
        ASSERT_GE(glm::dot(target - position, target), -1e-4f) << "step " << i;
        previousDistance = distance;
    }
    EXPECT_TRUE(VectorNear(position, target, 1e-3f));
}

} // namespace
} // namespace engine
