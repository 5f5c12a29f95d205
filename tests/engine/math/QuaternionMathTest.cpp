#include "engine/math/QuaternionMath.h"

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "tests/engine/math/MathExpect.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace engine {
namespace {

using test::SameRotation;
using test::VectorNear;

TEST(QuaternionMathTest, EulerFollowsTheLeftHandedYUpConvention) {
    // Positive yaw turns forward to the right, positive pitch looks down, positive roll lifts right.
    EXPECT_TRUE(
        VectorNear(QuaternionMath::Euler(0, 90, 0) * VectorMath::Forward(), VectorMath::Right(), 1e-6f));
    EXPECT_TRUE(
        VectorNear(QuaternionMath::Euler(90, 0, 0) * VectorMath::Forward(), VectorMath::Down(), 1e-6f));
    EXPECT_TRUE(VectorNear(QuaternionMath::Euler(0, 0, 90) * VectorMath::Right(), VectorMath::Up(), 1e-6f));
    // Z first, then X, then Y.
    const Quaternion composed =
        QuaternionMath::Euler(0, 40, 0) * QuaternionMath::Euler(25, 0, 0) * QuaternionMath::Euler(0, 0, 70);
    EXPECT_TRUE(SameRotation(QuaternionMath::Euler(25, 40, 70), composed));
    EXPECT_TRUE(SameRotation(QuaternionMath::Euler(0, 0, 0), QuaternionMath::Identity(), 0.0f));
}

struct EulerCase {
    Vector3 in;
    Vector3 out; // canonical form in 0..360
};

TEST(QuaternionMathTest, EulerAnglesRoundTrip) {
    const EulerCase cases[] = {
        {{30, 45, 60}, {30, 45, 60}}, {{-30, -45, -60}, {330, 315, 300}}, {{0, 270, 0}, {0, 270, 0}},
        {{10, 370, 0}, {10, 10, 0}},  {{89, 20, 5}, {89, 20, 5}},         {{0, 0, 0}, {0, 0, 0}},
        {{0, 180, 0}, {0, 180, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 angles = QuaternionMath::EulerAngles(QuaternionMath::Euler(c.in));
        EXPECT_TRUE(VectorNear(angles, c.out, 2e-3f)) << c.in.x << " " << c.in.y << " " << c.in.z;
        EXPECT_GE(angles.x, 0.0f);
        EXPECT_LT(angles.x, 360.0f);
    }
}

TEST(QuaternionMathTest, EulerAnglesKeepTheRotationOutsideTheCanonicalRange) {
    // Pitch beyond 90 and straight up/down come back as different angles for the same rotation.
    const Vector3 inputs[] = {{100, 0, 0}, {90, 30, 0}, {-90, 45, 20}, {135, 200, 300}};
    for (const Vector3& in : inputs) {
        const Quaternion q = QuaternionMath::Euler(in);
        EXPECT_TRUE(SameRotation(QuaternionMath::Euler(QuaternionMath::EulerAngles(q)), q, 0.05f))
            << in.x << " " << in.y << " " << in.z;
    }
}

TEST(QuaternionMathTest, LookRotationPointsForwardAndKeepsUp) {
    const Vector3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {3, 2, -1}, {0.1f, -5, 0.2f}};
    for (const Vector3& dir : directions) {
        const Quaternion q = QuaternionMath::LookRotation(dir);
        EXPECT_TRUE(VectorNear(q * VectorMath::Forward(), VectorMath::Normalize(dir), 1e-5f));
        // Right stays level, up stays upwards.
        EXPECT_NEAR((q * VectorMath::Right()).y, 0.0f, 1e-5f);
        EXPECT_GE((q * VectorMath::Up()).y, 0.0f);
    }
    EXPECT_TRUE(
        SameRotation(QuaternionMath::LookRotation(VectorMath::Right()), QuaternionMath::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(QuaternionMath::LookRotation(Vector3(0)), QuaternionMath::Identity(), 0.0f));
    // Looking straight along `up` still faces the requested way.
    EXPECT_TRUE(VectorNear(QuaternionMath::LookRotation(VectorMath::Up()) * VectorMath::Forward(),
                           VectorMath::Up(), 1e-5f));
}

TEST(QuaternionMathTest, FromToRotationTurnsOneDirectionIntoAnother) {
    const Vector3 pairs[][2] = {
        {{1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 0, 1}, {0, 0, -4}}, {{1, 0, 0}, {-1, 0, 0}}};
    for (const auto& p : pairs) {
        const Quaternion q = QuaternionMath::FromToRotation(p[0], p[1]);
        EXPECT_TRUE(VectorNear(q * VectorMath::Normalize(p[0]), VectorMath::Normalize(p[1]), 1e-5f));
    }
    EXPECT_TRUE(SameRotation(QuaternionMath::FromToRotation(Vector3(0), Vector3(1, 0, 0)),
                             QuaternionMath::Identity()));
}

TEST(QuaternionMathTest, AngleAxisAndAngle) {
    const Quaternion q = QuaternionMath::AngleAxis(90.0f, Vector3(0, 5, 0));
    EXPECT_TRUE(SameRotation(q, QuaternionMath::Euler(0, 90, 0)));
    EXPECT_NEAR(QuaternionMath::Angle(QuaternionMath::Identity(), q), 90.0f, 1e-3f);
    EXPECT_NEAR(QuaternionMath::Angle(q, -q), 0.0f, 1e-3f);
    float degrees = 0.0f;
    Vector3 axis(0);
    QuaternionMath::ToAngleAxis(q, degrees, axis);
    EXPECT_NEAR(degrees, 90.0f, 1e-3f);
    EXPECT_TRUE(VectorNear(axis, VectorMath::Up(), 1e-5f));
    EXPECT_TRUE(SameRotation(QuaternionMath::AngleAxis(45.0f, Vector3(0)), QuaternionMath::Identity(), 0.0f));
}

TEST(QuaternionMathTest, InterpolationsTakeTheShortWay) {
    const Quaternion a = QuaternionMath::Identity();
    const Quaternion b = QuaternionMath::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(QuaternionMath::Slerp(a, b, 0.5f), QuaternionMath::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(QuaternionMath::Slerp(a, b, 3.0f), b));
    EXPECT_TRUE(
        SameRotation(QuaternionMath::SlerpUnclamped(a, b, 2.0f), QuaternionMath::Euler(0, 180, 0), 0.05f));
    EXPECT_TRUE(SameRotation(QuaternionMath::Lerp(a, b, 0.5f), QuaternionMath::Euler(0, 45, 0)));
    // -b is the same rotation: still a 45-degree step, not a long way round.
    EXPECT_TRUE(SameRotation(QuaternionMath::Slerp(a, -b, 0.5f), QuaternionMath::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(QuaternionMath::Lerp(a, -b, 0.5f), QuaternionMath::Euler(0, 45, 0)));
}

TEST(QuaternionMathTest, RotateTowardsStepsAndStops) {
    const Quaternion from = QuaternionMath::Identity();
    const Quaternion to = QuaternionMath::Euler(0, 90, 0);
    EXPECT_TRUE(
        SameRotation(QuaternionMath::RotateTowards(from, to, 30.0f), QuaternionMath::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(QuaternionMath::RotateTowards(from, to, 500.0f), to));
}

TEST(QuaternionMathTest, InverseUndoesTheRotation) {
    const Quaternion q = QuaternionMath::Euler(12, 34, 56);
    EXPECT_TRUE(SameRotation(QuaternionMath::Inverse(q) * q, QuaternionMath::Identity()));
    EXPECT_TRUE(VectorNear(QuaternionMath::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3), 1e-5f));
}

TEST(QuaternionMathTest, HeadingIsTheYawOfTheEulerAnglesBitForBit) {
    // Critters flatten their turn by this heading every frame: a bit apart and their poses drift
    // from what the full Euler angles gave. The table has the branches' edges (straight up and
    // down, where yaw and roll share an axis), headings that wrap below 0 and round up to 360,
    // and rotations that are not of unit length.
    std::vector<Quaternion> cases = {
        Quaternion(1, 0, 0, 0),
        Quaternion(0, 0, 1, 0),
        Quaternion(-1, 0, 0, 0),
        QuaternionMath::Euler(0.0f, -90.0f, 0.0f),
        QuaternionMath::Euler(0.0f, -1e-6f, 0.0f),
        QuaternionMath::Euler(0.0f, 359.99999f, 0.0f),
        QuaternionMath::Euler(90.0f, 30.0f, 0.0f),
        QuaternionMath::Euler(-90.0f, 200.0f, 45.0f),
        QuaternionMath::Euler(89.99f, 120.0f, 10.0f),
        QuaternionMath::Euler(12.0f, 250.0f, -7.0f),
        Quaternion(2.0f, 0.1f, 3.0f, -0.4f),
        Quaternion(0, 0, 0, 0),
    };
    Random random(7);
    for (int i = 0; i < 2000; ++i)
        cases.push_back(random.rotation());
    for (const Quaternion& q : cases) {
        const float expected = QuaternionMath::EulerAngles(q).y;
        const float heading = QuaternionMath::Heading(q);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(heading), std::bit_cast<std::uint32_t>(expected))
            << "w " << q.w << " x " << q.x << " y " << q.y << " z " << q.z << ": " << heading << " vs " << expected;
    }
}

TEST(QuaternionMathTest, ForwardIsTheRotationTimesForwardToTheBit) {
    // Every mix of signed zeros and non-zero parts (where a shortened product would first show a
    // different bit), then many arbitrary rotations, unit length or not.
    std::vector<Quaternion> rotations;
    const float parts[] = {0.0f, -0.0f, 0.6f, -0.8f};
    for (float w : parts)
        for (float x : parts)
            for (float y : parts)
                for (float z : parts)
                    rotations.emplace_back(w, x, y, z);
    std::mt19937 draws(7);
    std::uniform_real_distribution<float> part(-1.0f, 1.0f);
    for (int i = 0; i < 5000; ++i) {
        const Quaternion q(part(draws), part(draws), part(draws), part(draws));
        rotations.push_back(q);
        rotations.push_back(glm::normalize(q));
    }
    const auto bits = [](const Vector3& v) {
        using Bits = std::uint32_t;
        return std::vector<Bits>{std::bit_cast<Bits>(v.x), std::bit_cast<Bits>(v.y), std::bit_cast<Bits>(v.z)};
    };
    for (const Quaternion& q : rotations) {
        SCOPED_TRACE(testing::Message() << q.w << " " << q.x << " " << q.y << " " << q.z);
        ASSERT_EQ(bits(QuaternionMath::Forward(q)), bits(q * Vector3(0.0f, 0.0f, 1.0f)));
    }
}


TEST(QuaternionMathTest, HeadingsAndTurnsAboutUpAreTheGeneralOnesToTheBit) {
    // Euler angles of a heading alone, and a turn about the world's up, skip work the general
    // formulas do. The references take the general paths: the three axis turns multiplied out
    // (an axis of length 2 is normalised to the same unit axis, exactly), and the up axis scaled.
    // The table has signed zeros on every axis (-0 must take the general path, whose zeros keep
    // its sign), the quarter and half turns, wraps, huge angles and NaN.
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const auto general = [](float x, float y, float z) {
        return QuaternionMath::AngleAxis(y, Vector3(0.0f, 2.0f, 0.0f)) *
               QuaternionMath::AngleAxis(x, Vector3(2.0f, 0.0f, 0.0f)) *
               QuaternionMath::AngleAxis(z, Vector3(0.0f, 0.0f, 2.0f));
    };
    const auto bits = [](const Quaternion& q) {
        using Bits = std::uint32_t;
        return std::vector<Bits>{std::bit_cast<Bits>(q.w), std::bit_cast<Bits>(q.x), std::bit_cast<Bits>(q.y),
                                 std::bit_cast<Bits>(q.z)};
    };
    std::vector<float> angles = {0.0f,   -0.0f,  90.0f,  -90.0f, 180.0f, -180.0f, 360.0f, 359.99999f,
                                 1e-30f, -1e-7f, 1e20f,  -7e5f,  45.5f,  std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 draws(11);
    std::uniform_real_distribution<float> degrees(-720.0f, 720.0f);
    for (int i = 0; i < 3000; ++i)
        angles.push_back(degrees(draws));
    const float zeros[] = {0.0f, -0.0f, 3.0f};
    for (float y : angles) {
        SCOPED_TRACE(testing::Message() << "y " << y);
        ASSERT_EQ(bits(QuaternionMath::AngleAxis(y, up)), bits(QuaternionMath::AngleAxis(y, Vector3(0, 2, 0))));
        for (float x : zeros)
            for (float z : zeros)
                ASSERT_EQ(bits(QuaternionMath::Euler(x, y, z)), bits(general(x, y, z))) << "x " << x << " z " << z;
    }
    // Axes near up but not it take the general path.
    EXPECT_EQ(bits(QuaternionMath::AngleAxis(30.0f, Vector3(-0.0f, 1.0f, 0.0f))),
              bits(QuaternionMath::AngleAxis(30.0f, Vector3(-0.0f, 2.0f, 0.0f))));
}

} // namespace
} // namespace engine
