/*
 * Checks colour arithmetic, colour blending and the end values of clamped blends. Channels, alpha
 * included, are plain floats that may leave the range 0 to 1. The last test puts the scalar and
 * vector blends beside the colour one, so that they keep the same rule at the end.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Types.h"
#include "engine/math/VectorMath.h"

namespace engine {
namespace {

TEST(ColorTest, ArithmeticAndConstants) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.0f);
    EXPECT_EQ(Color::Clear, Color());
    EXPECT_EQ(Color::Grey, Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Alpha takes part in the sum and nothing clamps it: 1 + 1 gives 2.
    EXPECT_EQ(Color::Red + Color::Blue, Color(1, 0, 1, 2));
    EXPECT_EQ(Color::White - Color::Red, Color(0, 1, 1, 0));
    EXPECT_EQ(Color::White * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(0.5f * Color::White, Color::White * 0.5f);
    EXPECT_EQ(Color(0.5f, 1, 1, 1) * Color(1, 0.5f, 0, 1), Color(0.5f, 0.5f, 0, 1));
    EXPECT_NE(Color::Red, Color::Green);
}

TEST(ColorTest, LerpClampsUnlessAskedNotTo) {
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::Black, Color::White, 4.0f), Color::White);
    // The colour channels run on to 0 + 1 * 2 = 2, while alpha stays 1 because both ends have 1.
    EXPECT_EQ(Color::LerpUnclamped(Color::Black, Color::White, 2.0f), Color(2, 2, 2, 1));
}

// from + (to - from) * 1 need not be `to` in floats; callers compare the end value exactly.
TEST(ColorTest, ClampedBlendsEndExactlyOnTheirTarget) {
    const Color from(0.011f, 0.011f, 0.011f, 0.011f);
    const Color to(0.2f, 0.2f, 0.2f, 0.2f);
    // If this pair blended exactly, the checks below would pass even for the plain formula.
    ASSERT_NE(Color::LerpUnclamped(from, to, 1.0f), to) << "the fixture no longer shows the rounding";
    EXPECT_EQ(Color::Lerp(from, to, 1.0f), to);
    EXPECT_EQ(Color::Lerp(from, to, 1.5f), to);
    EXPECT_EQ(Mathf::Lerp(0.011f, 0.2f, 1.0f), 0.2f);
    EXPECT_EQ(VectorMath::Lerp(Vector3(0.011f), Vector3(0.2f), 1.0f), Vector3(0.2f));
}

} // namespace
} // namespace engine
