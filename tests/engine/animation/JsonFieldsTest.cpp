// The animation assets' optional fields: absent keeps the value, the wrong kind is one error naming
// the field's path and what was found.

#include "engine/animation/JsonFields.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <iterator>
#include <string>

namespace brisal::test {
namespace {

namespace fields = engine::animation_json;

TEST(JsonFieldsTest, OptionalFieldsReadTheirKindAndNameTheWrongOne) {
    // "bad" and "half" are for the failing reads: a string where a number is wanted, and a number
    // that is not whole.
    const nlohmann::json obj = nlohmann::json::parse(
        R"({"speed": 2.5, "layer": 3, "loop": true, "name": "Run", "bad": "x", "half": 1.5})");
    // The start values differ from those in the JSON, so a read that returned true without writing
    // would be caught.
    float f = -1;
    int i = -1;
    bool b = false;
    std::string s = "unset";
    std::string error;
    EXPECT_TRUE(fields::Float(obj, "speed", f, "states[0]", error));
    EXPECT_TRUE(fields::Int(obj, "layer", i, "", error));
    EXPECT_TRUE(fields::Bool(obj, "loop", b, "", error));
    EXPECT_TRUE(fields::String(obj, "name", s, "", error));
    // 2.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "Run");
    EXPECT_TRUE(error.empty());

    // Absence is not a failure: the call returns true, so a caller can set its default first and
    // needs no separate check for the key.
    EXPECT_TRUE(fields::Float(obj, "absent", f, "", error));
    EXPECT_EQ(f, 2.5f) << "an absent field keeps the value";

    struct Case {
        std::function<bool(std::string&)> read;
        const char* error;
    };
    // Between them the cases cover a wrong kind for each of the four readers. 1.5 is refused for a
    // whole number, not cut to 1. With an empty place the message starts at the field itself,
    // without a leading dot. The lambdas write to the variables above, which the checks after the
    // loop rely on.
    const Case cases[] = {
        {[&](std::string& e) { return fields::Float(obj, "bad", f, "states[0]", e); },
         "states[0].bad: expected a number, got \"x\""},
        {[&](std::string& e) { return fields::Int(obj, "half", i, "", e); },
         "half: expected a whole number, got 1.5"},
        {[&](std::string& e) { return fields::Bool(obj, "layer", b, "", e); },
         "layer: expected true or false, got 3"},
        {[&](std::string& e) { return fields::String(obj, "loop", s, "clip", e); },
         "clip.loop: expected a string, got true"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left from the one before cannot make this one
        // pass.
        std::string e;
        EXPECT_FALSE(c.read(e)) << c.error;
        EXPECT_EQ(e, c.error);
    }
    // The variables still hold what the successful reads gave them, after one failed read into
    // each.
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "Run") << "a field of the wrong kind keeps the value";
}

// A place is written out only for an error, from the links each element's reader made.
TEST(JsonFieldsTest, APlaceIsWrittenOutFromItsParents) {
    using fields::Where;
    // The root of the chain has no text of its own, so what hangs from it starts without a dot.
    const Where top;
    const Where layers(top, "layers");
    // Typed variables pick the index form of the constructor outright; a bare 0 is also a null
    // pointer constant in C++.
    const std::size_t zero = 0, two = 2;
    const Where layer(layers, zero);
    const Where states(layer, "states");
    const Where state(states, two);
    // A place can also start from finished text, and further links are added to it in the same
    // way.
    const Where given("events[1]");
    // Names are joined with a dot and indices in brackets without one: "layers", then [0], then
    // ".states", [2] and ".clip".
    EXPECT_EQ(Where(state, "clip").Text(), "layers[0].states[2].clip");
    EXPECT_EQ(layers.Text(), "layers");
    EXPECT_EQ(Where(given, "time").Text(), "events[1].time");
    // The inner Where is a temporary that lives until the end of the full expression, so it still
    // exists when Text() runs.
    EXPECT_EQ(Where(Where(top, zero), "name").Text(), "[0].name");

    const nlohmann::json obj = nlohmann::json::parse(R"({"speed": "fast"})");
    float f = 0;
    std::string error;
    // The readers take a linked place as well as plain text, and add the field's name to it
    // themselves.
    EXPECT_FALSE(fields::Float(obj, "speed", f, state, error));
    EXPECT_EQ(error, "layers[0].states[2].speed: expected a number, got \"fast\"");
}

// A reader's keys found in one walk give what a look-up of each gives: the last of a key given
// twice, nothing for one absent, whether simdjson or nlohmann read the text.
TEST(JsonFieldsTest, MembersFoundInOneWalkAreThoseEachLookUpFinds) {
    // "name" appears twice, with "other" in between as a key nobody asks for.
    const std::string text = R"({"name": "A", "speed": 1, "other": true, "name": "B"})";
    const auto document = engine::DataDocument::Read(text);
    // Must stop the test on null, since Root() is called through the pointer below.
    ASSERT_NE(document, nullptr);
    const nlohmann::json parsed = nlohmann::json::parse(text);
    // Results are numbered by this list, not by the order in the text: 0 is "speed", although
    // "name" comes first there. "clip" is not in the text and stands for the absent key.
    static constexpr std::string_view kKeys[] = {"speed", "name", "clip"};
    for (const engine::DataValue& obj : {document->Root(), engine::DataValue(parsed)}) {
        const engine::RecordMembers members(obj, kKeys);
        for (std::size_t i = 0; i < std::size(kKeys); ++i) {
            engine::DataValue one;
            // The single look-up serves as the reference: both ways must agree on whether the key
            // exists, and then on its value.
            const bool found = obj.Find(kKeys[i], one);
            ASSERT_EQ(members.Get(i) != nullptr, found) << kKeys[i];
            if (found) {
                EXPECT_EQ(members.Get(i)->ToJson(), one.ToJson()) << kKeys[i];
            }
        }
        // Agreement alone would also hold if both took the first "name", so the value itself is
        // pinned to the last one.
        ASSERT_NE(members.Get(1), nullptr);
        EXPECT_EQ(members.Get(1)->AsString(), "B");
    }
}

} // namespace
} // namespace brisal::test
