/*
 * Checks the seeded generator Random, from its raw output to the ranges, shapes and picks drawn
 * from it. A draw advances the generator's state, so the number and order of calls decide what
 * later calls return, and adding a draw to a test shifts the values after it. The local generators
 * have fixed seeds, which makes the statistical checks repeat the same samples on each run.
 * Random::InitState is different: it reseeds the one global generator, which stays that way after
 * the test.
 */
#include "engine/math/Random.h"

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

TEST(RandomTest, SameSeedSameSequenceOnEveryPlatform) {
    // Pinned outputs (xoshiro128** seeded by SplitMix64, checked against an independent implementation):
    // a change here breaks recorded runs and saved replays.
    Random random(1);
    const std::uint32_t expected[] = {1695105466u, 1423115009u, 634581793u, 1068227753u};
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 4; ++i) {
        first.push_back(random.NextUInt());
    }
    EXPECT_EQ(first, std::vector<std::uint32_t>(std::begin(expected), std::end(expected)));
    // The range mappings are pinned too: the same raw outputs as whole numbers 0..99 and as 0..1 values.
    Random ranges(1);
    // Elements of a braced list are evaluated left to right, so these are the first and second
    // draws in that order. The first raw output above is 0.3947 of 2^32, which maps to 39 of 100;
    // the second is 0.3313, giving 33, and the third becomes 0.14775 below.
    const int firstRanges[] = {ranges.Range(0, 100), ranges.Range(0, 100)};
    EXPECT_EQ(firstRanges[0], 39);
    EXPECT_EQ(firstRanges[1], 33);
    EXPECT_FLOAT_EQ(ranges.value(), 0.14775009f);

    Random a(42);
    Random b(42);
    Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Once a difference is found the || no longer draws from c, so c falls behind a and b. One
        // difference is enough, as single draws may coincide by chance.
        differs = differs || x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, StateAndGlobalSeeding) {
    Random random(7);
    // Moves the generator off its freshly seeded state, so that restoring the seed alone would not
    // pass.
    random.NextUInt();
    const Random::State saved = random.GetState();
    const float first = random.value();
    random.SetState(saved);
    EXPECT_EQ(random.value(), first);

    Random::InitState(7);
    Random reference(7);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Random::Global().NextUInt(), reference.NextUInt());
    }
}

TEST(RandomTest, IntRangeExcludesTheUpperEnd) {
    Random random(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(random.Range(0, 3));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));

    seen.clear();
    for (int i = 0; i < 2000; ++i) {
        seen.insert(random.Range(5, 2)); // reversed: first end included, second excluded
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    // Equal ends leave no value once the upper one is excluded; the end itself is returned.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(-3, -2), -3);
}

TEST(RandomTest, RangeInclusiveIncludesBothEnds) {
    Random random(4);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(random.RangeInclusive(1, 3));
        seen.insert(random.RangeInclusive(3, 1));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(random.RangeInclusive(9, 9), 9);
    // Whole int range: no overflow.
    for (int i = 0; i < 100; ++i) {
        // This range has 2^32 values, one more than a 32-bit unsigned can hold, so a count kept in
        // 32 bits would wrap to 0. Any int is a valid result, so it is dropped.
        random.RangeInclusive(INT_MIN, INT_MAX);
        const int wide = random.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
    }
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    Random random(5);
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float lowest = 10.0f;
    float highest = -10.0f;
    double sum = 0.0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const float f = random.Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
        sum += f;
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float reversed = random.Range(3.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    // The outer 0.01 is 1/500 of the width of 5, so about 40 of the 20000 draws should land there
    // at each end.
    EXPECT_LT(lowest, -1.99f);
    EXPECT_GT(highest, 2.99f);
    // The middle of -2..3 is 0.5. The tolerance is about five standard errors of a mean over 20000
    // even draws.
    EXPECT_NEAR(sum / n, 0.5, 0.05);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, ShapesStayOnOrInsideTheUnitShapes) {
    Random random(6);
    Vector3 mean(0.0f);
    for (int i = 0; i < 5000; ++i) {
        const Vector3 inside = random.insideUnitSphere();
        ASSERT_LE(glm::length(inside), 1.0f + 1e-6f);
        mean += inside;
        ASSERT_LE(glm::length(random.insideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(random.onUnitSphere()), 1.0f, 1e-5f);
        const Quaternion q = random.rotation();
        ASSERT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0f, 1e-5f);
    }
    // Points spread evenly over the ball average out near its centre; a lean to one side would
    // show up here.
    mean /= 5000.0f;
    EXPECT_LT(glm::length(mean), 0.05f);
}

TEST(RandomTest, PickChoosesEveryElement) {
    Random random(8);
    const std::vector<std::string> items{"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        seen.insert(random.Pick(items));
        const std::string* p = random.PickOrNull(items);
        ASSERT_NE(p, nullptr);
    }
    EXPECT_EQ(seen.size(), 3u);
    // Unlike Pick, an empty list is an ordinary input here and gives null.
    EXPECT_EQ(random.PickOrNull(std::vector<int>{}), nullptr);
}

TEST(RandomDeathTest, PickOnEmptyAssertsInDebugAndLogsInRelease) {
    Random random(9);
    const std::vector<int> empty;
    LogCapture capture;
    // In a debug build gtest runs the statement in a child process that must die with this
    // message. With NDEBUG it runs in place, so the inner check sees the fallback value 0 and the
    // capture, already set up, receives the logged error. That is why the count is checked only in
    // that build.
    EXPECT_DEBUG_DEATH({ EXPECT_EQ(random.Pick(empty), 0); }, "empty list");
#ifdef NDEBUG
    EXPECT_EQ(capture.Count(LogLevel::Error, "empty list"), 1);
#endif
}

} // namespace
} // namespace engine
