#include <gtest/gtest.h>

#include "engine/math/Types.h"

namespace engine {
namespace {

TEST(ColorTest, ArithmeticAndConstants) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.0f);
    EXPECT_EQ(Color::Clear, Color());
    EXPECT_EQ(Color::Grey, Color(0.5f, 0.5f, 0.5f, 1.0f));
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
    EXPECT_EQ(Color::LerpUnclamped(Color::Black, Color::White, 2.0f), Color(2, 2, 2, 1));
}

} // namespace
} // namespace engine
