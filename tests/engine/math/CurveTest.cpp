/*
 * Exercises keyframe curves and colour gradients: evaluation, key editing, and reading and writing
 * JSON. A curve key's four numbers are time, value, incoming tangent and outgoing tangent, and a
 * segment is shaped by the left key's outgoing and the right key's incoming tangent. The JSON
 * tests run the readers over a parsed json value and over a DataValue, and expect the same result
 * from both, error text included. A curve that fails to read must leave its target as it was.
 */
#include "engine/math/Curve.h"

#include "engine/core/DataValue.h"
#include "tests/support/BothReadings.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// No keys evaluate to 0, and one key makes a constant: its tangents of 3 must not tilt the curve
// before or after time 2.
TEST(AnimationCurveTest, EmptyAndSingleKey) {
    const AnimationCurve empty;
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    const AnimationCurve single{{2.0f, 7.0f, 3.0f, 3.0f}};
    EXPECT_EQ(single.Evaluate(-100.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(2.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(100.0f), 7.0f);
}

TEST(AnimationCurveTest, ClampedOutsideTheKeys) {
    const AnimationCurve line = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_EQ(line.Evaluate(0.0f), 10.0f);
    EXPECT_EQ(line.Evaluate(5.0f), 20.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(2.0f), 15.0f);
    // Time 2.5 is three quarters of the way from 1 to 3, so 10 + 0.75 * 10 = 17.5.
    EXPECT_FLOAT_EQ(line.Evaluate(2.5f), 17.5f);
}

TEST(AnimationCurveTest, EaseInOutIsFlatAtTheEnds) {
    const AnimationCurve curve = AnimationCurve::DefaultEaseInOut();
    EXPECT_EQ(curve.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    // With numbers: 3 * 0.0625 - 2 * 0.015625 = 0.15625, below the 0.25 a straight line would
    // give.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f); // 3t^2 - 2t^3
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
    const AnimationCurve scaled = AnimationCurve::EaseInOut(2.0f, 10.0f, 4.0f, 0.0f);
    EXPECT_FLOAT_EQ(scaled.Evaluate(3.0f), 5.0f);
    // Start and end share time 1, and two keys may not have the same time, so only one key is
    // left.
    EXPECT_EQ(AnimationCurve::EaseInOut(1.0f, 4.0f, 1.0f, 9.0f).Length(), 1);
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
    // Slopes of 1 at both ends of (0,0)-(1,1) make the Hermite segment a straight line.
    const AnimationCurve straight{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    EXPECT_FLOAT_EQ(straight.Evaluate(0.3f), 0.3f);
    // A steep start overshoots above the straight line early on.
    const AnimationCurve steep{{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    // At 0.2 the start slope adds 4 * 0.128 = 0.512 and the end value adds 0.104, about 0.616 in
    // all, against 0.2 on the straight line.
    EXPECT_GT(steep.Evaluate(0.2f), 0.3f);
    // An infinite tangent holds the left value over the segment (a step).
    const float inf = std::numeric_limits<float>::infinity();
    // The infinite tangents are the two that face the segment. The step ends exactly at the right
    // key: 0.99 still gives 2, and 1.0 already gives 5.
    const AnimationCurve stepped{{0.0f, 2.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}};
    EXPECT_EQ(stepped.Evaluate(0.99f), 2.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, KeysStaySortedAndUnique) {
    AnimationCurve curve;
    // AddKey returns the index where the key landed after sorting, so a key at time 0 goes in
    // front of the one at time 1 and also gets 0.
    EXPECT_EQ(curve.AddKey(1.0f, 1.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 3.0f), 1);
    // A second key at an occupied time is refused with -1 and does not overwrite: the value stays
    // 3, not 9.
    EXPECT_EQ(curve.AddKey(0.5f, 9.0f), -1);
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.Keys()[1].value, 3.0f);
    EXPECT_TRUE(curve.RemoveKey(1));
    EXPECT_FALSE(curve.RemoveKey(5));
    // The constructor sorts too, so callers may list keys in any order.
    const AnimationCurve unsorted{{2.0f, 2.0f}, {0.0f, 0.0f}};
    EXPECT_EQ(unsorted.Keys().front().time, 0.0f);
}

TEST(AnimationCurveTest, ReadsBothJsonKeyForms) {
    AnimationCurve curve;
    std::string error;
    // JSON has no literal for infinity, so an infinite tangent travels as a string. The keys are
    // given in reverse order and must come out sorted by time.
    ASSERT_TRUE(AnimationCurve::FromJson(json::parse(R"({"keys": [[1, 4, 0, 0], [0, 2, 0.5, "Infinity"]]})"),
                                         curve, error))
        << error;
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[0].inTangent, 0.5f);
    EXPECT_EQ(curve.Keys()[0].outTangent, std::numeric_limits<float>::infinity());

    // This reads into the curve already filled above. The old keys are replaced, so the length is
    // 2 and not 4, and tangents left out of the object form become 0.
    ASSERT_TRUE(AnimationCurve::FromJson(
        json::parse(
            R"({"keys": [{"time": 0, "value": 1}, {"time": 2, "value": 3, "inTangent": -1, "outTangent": 2}]})"),
        curve, error))
        << error;
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Keys()[0].outTangent, 0.0f);
    EXPECT_EQ(curve.Keys()[1].inTangent, -1.0f);

    // Negative infinity is included so that the text form written by ToJson is proved to be one
    // FromJson accepts.
    const AnimationCurve original{{0.0f, 1.0f, 0.0f, -std::numeric_limits<float>::infinity()},
                                  {0.5f, 0.25f, 2.0f, 3.0f}};
    AnimationCurve back;
    ASSERT_TRUE(AnimationCurve::FromJson(original.ToJson(), back, error)) << error;
    EXPECT_EQ(back, original);
}

TEST(AnimationCurveTest, RejectsWrongJsonShapesWithAReason) {
    // Each reason is only a part of the expected message, searched for with find. Messages about a
    // single key carry its index, so the second key's bad value is reported as curve key 1.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"([1, 2])", "expected an object"},
        {R"({})", "\"keys\" must be an array"},
        {R"({"keys": 3})", "\"keys\" must be an array"},
        {R"({"keys": [[0, 1, 0]]})", "curve key 0: expected [time, value, inTangent, outTangent]"},
        {R"({"keys": [[0, 1, 0, 0], [1, "x", 0, 0]]})", "curve key 1"},
        {R"({"keys": [{"value": 1}]})", "missing \"time\""},
        {R"({"keys": [{"time": 0, "value": true}]})", "\"value\" must be a finite number"},
        {R"({"keys": [{"time": 0, "value": 1, "inTangent": "fast"}]})", "\"inTangent\" must be a number"},
        {R"({"keys": ["key"]})", "expected an array or an object"},
    };
    for (const auto& c : cases) {
        // Starting from a curve that has keys makes a partial write or a reset on failure show up
        // in the comparison below.
        AnimationCurve curve = AnimationCurve::DefaultEaseInOut();
        std::string error;
        EXPECT_FALSE(AnimationCurve::FromJson(json::parse(c.text), curve, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(curve, AnimationCurve::DefaultEaseInOut()) << "left alone on error: " << c.text;
        // Returning the error text makes both readings agree on the wording and not just on the
        // failure.
        brisal::test::ExpectSameBothWays(c.text, [](const DataValue& data) {
            AnimationCurve read;
            std::string why;
            AnimationCurve::FromJson(data, read, why);
            return why;
        });
    }
}

// A scene's curves and gradients are read where the file's text was read: keys, tangents and colours
// come out as from the JSON value, to the bit.
TEST(AnimationCurveTest, ReadInPlaceAsFromTheJsonValue) {
    // The numbers are picked to strain conversion to float: 18446744073709551615 is the largest
    // unsigned 64-bit integer and does not fit a signed one, and 0.1, 0.333 and 1e-7 have no exact
    // binary form.
    const char* curves[] = {
        R"({"keys": [[1, 4, 0, 0], [0, 2, 0.5, "Infinity"], [2, 1e-7, -3, "-Infinity"]]})",
        R"({"keys": [{"time": 0.1, "value": 18446744073709551615}, {"time": 3, "value": -2, "outTangent": 0.333}]})",
    };
    for (const char* text : curves)
        brisal::test::ExpectSameBothWays(text, [](const DataValue& data) {
            AnimationCurve read;
            std::string error;
            EXPECT_TRUE(AnimationCurve::FromJson(data, read, error)) << error;
            // Flattening the keys into one list of floats compares count, order and every field at
            // once.
            std::vector<float> values;
            for (const Keyframe& key : read.Keys())
                values.insert(values.end(), {key.time, key.value, key.inTangent, key.outTangent});
            return values;
        });
    // The second text names "colorKeys" twice, so both readings must settle on the same one. It
    // also gives a colour as an object with channels above 1.
    const char* gradients[] = {
        R"({"colorKeys": [{"time": 1, "color": [0, 0.7, 1]}, [0, 1, 0, 0]], "alphaKeys": [{"time": 0, "alpha": 0}, [1, 1]]})",
        R"({"colorKeys": [{"time": 0.5, "color": {"r": 0.1, "g": 2, "b": 3, "a": 0.5}}], "alphaKeys": [], "colorKeys": []})",
    };
    for (const char* text : gradients)
        brisal::test::ExpectSameBothWays(text, [](const DataValue& data) {
            Gradient read;
            std::string error;
            EXPECT_TRUE(Gradient::FromJson(data, read, error)) << error;
            std::vector<float> values;
            for (const auto& key : read.ColorKeys())
                values.insert(values.end(), {key.time, key.color.r, key.color.g, key.color.b});
            for (const auto& key : read.AlphaKeys())
                values.insert(values.end(), {key.time, key.alpha});
            return values;
        });
}

TEST(GradientTest, BlendsColourAndAlphaSeparately) {
    // Colour and alpha keys have their own times. At 0.25 the colour is a quarter of the way to
    // blue, but alpha is halfway from 1 at time 0 to 0 at time 0.5, giving 0.5. Past its last key
    // alpha holds 0.
    const Gradient gradient({{Color::Red, 0.0f}, {Color::Blue, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
    EXPECT_EQ(gradient.Evaluate(0.0f), Color(1, 0, 0, 1));
    EXPECT_EQ(gradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0));
    EXPECT_EQ(gradient.Evaluate(0.25f), Color(0.75f, 0, 0.25f, 0.5f));
    EXPECT_EQ(gradient.Evaluate(2.0f), Color(0, 0, 1, 0));  // clamped
    EXPECT_EQ(gradient.Evaluate(-1.0f), Color(1, 0, 0, 1)); // clamped
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White);
    // Empty key lists count as opaque white, the same as a default gradient.
    EXPECT_EQ(Gradient({}, {}).Evaluate(0.3f), Color::White);
}

TEST(GradientTest, ReadsAndWritesJson) {
    Gradient gradient;
    std::string error;
    ASSERT_TRUE(Gradient::FromJson(json::parse(R"({
        "colorKeys": [{"time": 1, "color": [0, 0, 1]}, [0, 1, 0, 0]],
        "alphaKeys": [{"time": 0, "alpha": 0}, [1, 1]]})"),
                                   gradient, error))
        << error;
    // Both key forms are mixed and the colour keys come in reverse order, yet the halfway point is
    // still an even mix of red and blue.
    EXPECT_EQ(gradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.5f));
    Gradient back;
    ASSERT_TRUE(Gradient::FromJson(gradient.ToJson(), back, error)) << error;
    EXPECT_EQ(back.Evaluate(0.25f), gradient.Evaluate(0.25f));

    // In turn: not an object, keys that are not an array, a key without its colour, a colour with
    // two channels, and an alpha key with only one number.
    const char* bad[] = {R"([])", R"({"colorKeys": {}})", R"({"colorKeys": [{"time": 0}]})",
                         R"({"colorKeys": [{"time": 0, "color": [1, 2]}]})", R"({"alphaKeys": [[0]]})"};
    for (const char* text : bad) {
        // Cleared on each pass, so a message left from an earlier text cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(Gradient::FromJson(json::parse(text), gradient, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        brisal::test::ExpectSameBothWays(text, [](const DataValue& data) {
            Gradient read;
            std::string why;
            Gradient::FromJson(data, read, why);
            return why;
        });
    }
}

} // namespace
} // namespace engine
