/*
 * Pins down how numbers become text and how text becomes numbers. FormatFixed writes a set count
 * of decimals, FormatShortest writes the fewest digits that still identify the value, and
 * FormatInt writes plain integers. ParseInt and ParseFloat report success through their return
 * value and fill an out parameter. The formatting and parsing halves meet in a round trip, where
 * the shortest text of a float must read back to the same bits.
 */
#include "engine/math/Format.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/Random.h"

namespace engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row for FormatFixed. Decimals may be negative, to cover the lower limit.
struct FixedCase {
    double value;
    int decimals;
    const char* expected;
};

TEST(FormatFixedTest, RoundsTheExactValueHalfAwayFromZero) {
    // Rounding looks at the double actually stored, not at the decimal in the source. So 0.15,
    // stored slightly low, gives 0.1, while 0.45, stored slightly high, gives 0.5. Only values
    // stored exactly, such as 0.25 or 2.5, are true ties.
    const FixedCase cases[] = {
        {12.34, 1, "12.3"},
        {0.04, 1, "0.0"},
        {-7.0, 1, "-7.0"},
        {-0.04, 1, "-0.0"}, // keeps the sign of a negative that rounds to zero
        {-0.0, 1, "-0.0"},
        {0.0, 1, "0.0"},
        {0.05, 1, "0.1"}, // 0.05000000000000000277
        {1e6, 1, "1000000.0"},
        {0.25, 1, "0.3"}, // exact tie goes away from zero (printf would give 0.2)
        {-0.25, 1, "-0.3"},
        {2.5, 1, "2.5"},
        {2.5, 0, "3"},
        {0.5, 0, "1"},
        {0.15, 1, "0.1"},   // 0.1499999999999999944
        {0.35, 1, "0.3"},   // 0.3499999999999999778
        {0.45, 1, "0.5"},   // 0.4500000000000000111
        {1.005, 2, "1.00"}, // 1.00499999999999989
        {0.125, 2, "0.13"},
        {9.96, 1, "10.0"}, // carry into a new integer digit
        {99.95, 1, "100.0"},
        {-99.96, 1, "-100.0"},
        {123.456, 0, "123"},
        {1.23456, 3, "1.235"},
        {7.0, 3, "7.000"},
        {1e21, 1, "1000000000000000000000.0"},
        {5e-324, 1, "0.0"},
        {static_cast<double>(12.34f), 1, "12.3"}, // float positions widened to double
        {static_cast<double>(0.04f), 1, "0.0"},
        {1.5, -3, "2"}, // negative decimals act as 0
        {kNaN, 1, "NaN"},
        {kInf, 1, "Infinity"},
        {-kInf, 1, "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected) << c.value << " F" << c.decimals;
    }
}

TEST(FormatFixedTest, ManyDecimalsShowTheExactBinaryValue) {
    EXPECT_EQ(FormatFixed(0.1, 20), "0.10000000000000000555");
    // One digit, the point and 60 decimals make 62 characters, so the request is padded in full
    // and not cut at the precision of a double.
    EXPECT_EQ(FormatFixed(0.5, 60).size(), 62u);
}

struct ShortestFloatCase {
    float value;
    const char* expected;
};

TEST(FormatShortestTest, FloatUsesTheGeneralForm) {
    // The exponent form starts at 1E+09 upwards and at 1E-05 downwards, and its exponent has a
    // sign and at least two digits. 123456789 prints as 123456790 because eight significant digits
    // already identify that float, and a zero fills the last place.
    const ShortestFloatCase cases[] = {
        {1e10f, "1E+10"},
        {1e-5f, "1E-05"},
        {1.5e-5f, "1.5E-05"},
        {0.0001f, "0.0001"},
        {0.1f, "0.1"},
        {-9999.0f, "-9999"},
        {3.5f, "3.5"},
        {1.0f / 3.0f, "0.33333334"},
        {12345.678f, "12345.678"},
        {1e8f, "100000000"},
        {123456789.0f, "123456790"},
        {1e9f, "1E+09"},
        {-2.5e12f, "-2.5E+12"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatShortest(c.value), c.expected);
    }
}

TEST(FormatShortestTest, DoubleUsesTheGeneralForm) {
    EXPECT_EQ(FormatShortest(0.1), "0.1");
    EXPECT_EQ(FormatShortest(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(FormatShortest(-60.0), "-60");
    // Doubles stay in plain digits for longer than floats: 1e16 is written out, and 1e17 switches
    // to an exponent.
    EXPECT_EQ(FormatShortest(1e16), "10000000000000000");
    EXPECT_EQ(FormatShortest(1e17), "1E+17");
    EXPECT_EQ(FormatShortest(0.00001), "1E-05");
    EXPECT_EQ(FormatShortest(5e-324), "5E-324");
    EXPECT_EQ(FormatShortest(std::numeric_limits<double>::max()), "1.7976931348623157E+308");
    // The float overload prints the float's own shortest digits, not its widened double's.
    EXPECT_EQ(FormatShortest(static_cast<double>(0.1f)), "0.10000000149011612");
}

TEST(FormatShortestTest, FloatTextReadsBackToTheSameBits) {
    // The fixed seed makes each run test the same values, so a failure can be repeated.
    Random random(99);
    for (int i = 0; i < 20000; ++i) {
        // Using raw bits as a float reaches all magnitudes, subnormals and both signs, which a
        // draw from a numeric range would hardly touch.
        const float value = std::bit_cast<float>(random.NextUInt());
        // NaN is left out because its text cannot carry the payload bits; infinities are covered
        // by the tables.
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = FormatShortest(value);
        float back = 0.0f;
        ASSERT_TRUE(ParseFloat(text, back)) << text;
        // Comparing bits also catches a lost minus sign on zero, which == would let through.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;
    }
}

TEST(FormatIntTest, WritesPlainDigits) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-42), "-42");
    // The magnitude of this value is one more than the largest int64, so simply negating it before
    // writing the digits would overflow.
    EXPECT_EQ(FormatInt(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

struct IntCase {
    const char* text;
    bool ok;
    int value;
};

TEST(ParseIntTest, AcceptsSignedDecimalWithSurroundingSpace) {
    // Leading zeros, one sign and outer whitespace are fine. Both limits of int are accepted and
    // one step beyond either fails instead of wrapping or clamping.
    const IntCase cases[] = {
        {"42", true, 42},
        {" -17 ", true, -17},
        {"+5", true, 5},
        {"\t007\r\n", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-5", false, 0},
        {"--5", false, 0},
        {"12a", false, 0},
        {"1.0", false, 0},
        {"1 2", false, 0},
        {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        // The 1234 marks an untouched result: on failure out must keep it, and the 0 in the
        // failing rows is never compared.
        int out = 1234;
        EXPECT_EQ(ParseInt(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : 1234) << '"' << c.text << '"';
    }
}

struct FloatCase {
    const char* text;
    bool ok;
    float value;
};

TEST(ParseFloatTest, AcceptsTheInvariantForms) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Unlike ParseInt, a number out of range still succeeds: 1e40 becomes infinity and 1e-50
    // becomes 0. The word Infinity is accepted in either case shown, but the short form inf is
    // not. A digit is needed on at least one side of the point, and after an e.
    const FloatCase cases[] = {
        {"3.5", true, 3.5f},      {" -0.25 ", true, -0.25f},
        {"+1e3", true, 1000.0f},  {"1E-05", true, 1e-5f},
        {"2.5e+2", true, 250.0f}, {".5", true, 0.5f},
        {"5.", true, 5.0f},       {"0.1", true, 0.1f},
        {"Infinity", true, inf},  {"-Infinity", true, -inf},
        {"+infinity", true, inf}, {"1e40", true, inf},   // beyond float range
        {"-1e40", true, -inf},    {"1e-50", true, 0.0f}, // too small
        {"", false, 0},           {"abc", false, 0},
        {"1,5", false, 0},        {"1e", false, 0},
        {"1e+", false, 0},        {"e5", false, 0},
        {".", false, 0},          {"-.", false, 0},
        {"0x10", false, 0},       {"inf", false, 0},
        {"Infinityx", false, 0},  {"nan(1)", false, 0},
        {"--1", false, 0},        {"1.2.3", false, 0},
        {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        float out = 1234.0f;
        EXPECT_EQ(ParseFloat(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : 1234.0f) << '"' << c.text << '"';
    }
}

// NaN has its own test because it never equals itself, so the table's EXPECT_EQ could not check
// it.
TEST(ParseFloatTest, NaNAndSignedZero) {
    float f = 0.0f;
    ASSERT_TRUE(ParseFloat("NaN", f));
    EXPECT_TRUE(std::isnan(f));
    ASSERT_TRUE(ParseFloat(" nan ", f));
    EXPECT_TRUE(std::isnan(f));
    ASSERT_TRUE(ParseFloat("-0", f));
    // Since -0 == 0 holds, only signbit shows that the sign was kept.
    EXPECT_TRUE(f == 0.0f && std::signbit(f));
}

TEST(ParseFloatTest, DoubleKeepsFullPrecisionAndRange) {
    double d = 0.0;
    ASSERT_TRUE(ParseFloat("0.1", d));
    // This would fail if the text went through a float first, as 0.1f widens to about
    // 0.10000000149.
    EXPECT_EQ(d, 0.1);
    ASSERT_TRUE(ParseFloat("1e300", d));
    EXPECT_EQ(d, 1e300);
    ASSERT_TRUE(ParseFloat("-1e400", d));
    // The limits are those of double here: 1e300 above stays finite, and only 1e400 turns into
    // infinity.
    EXPECT_EQ(d, -kInf);
    ASSERT_TRUE(ParseFloat("1e-400", d));
    EXPECT_EQ(d, 0.0);
    ASSERT_TRUE(ParseFloat("1.7976931348623157E+308", d));
    EXPECT_EQ(d, std::numeric_limits<double>::max());
    EXPECT_FALSE(ParseFloat("1e", d));
}

} // namespace
} // namespace engine
