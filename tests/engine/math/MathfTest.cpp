/*
 * Pins the scalar Mathf helpers to worked values, covering interpolation, stepping, wrapping,
 * angles in degrees, rounding and damping. The plain functions are checked call by call or from a
 * table of cases. SmoothDamp is run in loops instead, since it keeps its motion in the caller's
 * velocity variable, which has to go back in on the next step along with the value just returned.
 */
#include "engine/math/Mathf.h"

#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MathfTest, LerpsClampOrNot) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // Equal ends leave a range of 0, where a plain division would be 0 / 0. The expected answer is
    // 0, not NaN.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // Fixes the curve as t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, times 10 gives 1.5625. The
    // midpoint above would also pass with a straight line.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 3.0f), 10.0f);
}

TEST(MathfTest, MoveTowardsStopsOnTarget) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // Only 1 is left and the step is 3, so the result is the target itself, not 12.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
}

struct WrapCase {
    float a;
    float b;
    float repeat;
    float pingPong;
};

TEST(MathfTest, RepeatAndPingPong) {
    // a wrapped by length b; ping-pong of a over length b.
    const WrapCase cases[] = {
        {0.5f, 2.0f, 0.5f, 0.5f},  {2.5f, 2.0f, 0.5f, 1.5f}, {4.5f, 2.0f, 0.5f, 0.5f},
        {-0.5f, 2.0f, 1.5f, 0.5f}, {3.0f, 3.0f, 0.0f, 3.0f}, {6.0f, 3.0f, 0.0f, 0.0f},
    };
    // Repeat never reaches b, while PingPong does: at a = b = 3 they give 0 and 3. For 2.5 over 2,
    // PingPong is 0.5 into its way back, so 1.5. A negative a wraps upwards, -0.5 to 1.5.
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.repeat, 1e-6f) << c.a << " " << c.b;
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.pingPong, 1e-6f) << c.a << " " << c.b;
    }
}

TEST(MathfTest, AnglesGoTheShortWayRound) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // A half turn is equally short both ways; the positive one is expected.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(720.0f, 90.0f), 90.0f);
    // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // Within reach the target comes back as it was passed in, 10 and not the equivalent 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(MathfTest, RoundingHalvesGoToEven) {
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::RoundToInt(2.6f), 3);
    // Floor goes towards minus infinity; a plain cast to int would cut -0.5 to 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
    // Casting NaN or an out-of-range float to int is undefined in C++, so these two results have
    // to be chosen before any cast: 0 for NaN, the largest int for 1e20.
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::FloorToInt(1e20f), std::numeric_limits<int>::max());
}

TEST(MathfTest, ApproximatelyAndSign) {
    // The sum rounds to the next float above 1, so the two arguments really differ.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_FLOAT_EQ(90.0f * Mathf::Deg2Rad * Mathf::Rad2Deg, 90.0f);
}

struct DampCase {
    float smoothTime;
    float deltaTime;
    float maxSpeed;
};

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    const DampCase cases[] = {
        {0.3f, 1.0f / 60.0f, Mathf::Infinity},
        {0.1f, 0.5f, Mathf::Infinity}, // steps much longer than the smoothing time
        {1.0f, 0.02f, 5.0f},           // speed-limited
    };
    for (const auto& c : cases) {
        float value = 0.0f;
        float velocity = 0.0f;
        float previous = value;
        for (int i = 0; i < 2000; ++i) {
            value = Mathf::SmoothDamp(value, 10.0f, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
            ASSERT_LE(value, 10.0f) << "step " << i;
            ASSERT_GE(value, previous) << "step " << i;
            // An infinite limit has nothing to check. Otherwise the distance covered in one step,
            // divided by its time, stays under the limit with 0.1% slack for rounding: at 5 per
            // second and 0.02 s, about 0.1 a step.
            if (c.maxSpeed < Mathf::Infinity) {
                ASSERT_LE((value - previous) / c.deltaTime, c.maxSpeed * 1.001f) << "step " << i;
            }
            previous = value;
        }
        EXPECT_NEAR(value, 10.0f, 1e-3f) << c.smoothTime << " " << c.deltaTime;
    }
}

TEST(MathfTest, SmoothDampIgnoresAZeroStep) {
    float velocity = 2.0f;
    // With no time passed both the value and the velocity must stay exactly as they were; deriving
    // a velocity by dividing by this step would ruin it.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 2.0f);
}

TEST(MathfTest, SmoothDampCarriesVelocityTowardsTarget) {
    // Half-way through the smoothing time the spring has covered a good part of the way, moving fast.
    float value = 0.0f;
    float velocity = 0.0f;
    // Fifteen steps of 1/60 s add up to 0.25 s, half of the 0.5 s smoothing time.
    for (int i = 0; i < 15; ++i) {
        value = Mathf::SmoothDamp(value, 1.0f, velocity, 0.5f, Mathf::Infinity, 1.0f / 60.0f);
    }
    EXPECT_GT(value, 0.1f);
    EXPECT_LT(value, 0.6f);
    EXPECT_GT(velocity, 0.5f);
}

} // namespace
} // namespace engine
