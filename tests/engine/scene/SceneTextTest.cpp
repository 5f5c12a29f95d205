// A scene file's text read entry by entry: only the top object's "objects" array is handed over,
// each entry whole, and a text that is not a scene is told with its place.

#include "engine/scene/SceneText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace brisal::test {
namespace {

using engine::SceneText;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> Entries(const std::string& text, SceneText::Shape& shape, std::string* fault = nullptr) {
    std::vector<std::string> out;
    std::string why = SceneText::ForEachObject(
        text, [&](const engine::DataValue& e) { out.push_back(e.ToJson().dump()); },
        [&](const nlohmann::json& e) { out.push_back(e.dump()); }, shape);
    if (fault)
        *fault = why;
    else
        EXPECT_EQ(why, "") << text;
    return out;
}

TEST(SceneTextTest, HandsOverEachEntryOfTheTopObjectsArrayWhole) {
    // "objects" keys elsewhere (under another key, inside an entry, in a later array) are data.
    const std::string text = R"({"meta": {"objects": [1]},
        "objects": [{"name": "A", "children": [{"name": "objects", "objects": [2]}], "n": [1.5, -2, null]},
                    7, [true]],
        "after": [{"objects": 3}]})";
    SceneText::Shape shape;
    EXPECT_THAT(Entries(text, shape),
                ElementsAre(R"({"children":[{"name":"objects","objects":[2]}],"n":[1.5,-2,null],"name":"A"})", "7",
                            "[true]"));
    EXPECT_TRUE(shape.hasObjects);
    EXPECT_EQ(shape.objectsKind, "");
}

TEST(SceneTextTest, TellsAMissingOrMisshapenObjectsKey) {
    struct Case {
        const char* text;
        bool hasObjects;
        const char* kind;
    } cases[] = {
        {R"({"name": "x"})", false, ""},
        {R"({"objects": {"name": "x"}})", true, "object"},
        {R"({"objects": 4})", true, "int"},
        {R"({"objects": null})", true, "null"},
        {R"({"objects": []})", true, ""},
    };
    for (const Case& c : cases) {
        SceneText::Shape shape;
        EXPECT_TRUE(Entries(c.text, shape).empty()) << c.text;
        EXPECT_EQ(shape.hasObjects, c.hasObjects) << c.text;
        EXPECT_EQ(shape.objectsKind, c.kind) << c.text;
    }
}

TEST(SceneTextTest, TellsWhatIsNotAJsonObjectWithItsPlace) {
    struct Case {
        std::string text;
        std::string error;
        std::vector<std::string> before; // the entries handed over before the fault
    } cases[] = {
        {"{\"objects\": [\n{\"name\": 1},\n{\"name\" 2}]}",
         "malformed JSON: [json.exception.parse_error.101] parse error at line 3",
         {R"({"name":1})"}},
        {"{\"objects\": [\n\n{\"x\": 1e999}]}", "malformed JSON at line 3: ", {}},
        {"", "malformed JSON: ", {}},
        {"[{\"objects\": [1]}]", "expected a JSON object {\"objects\": [...]}, got array", {}},
        {"\"scene\"", "expected a JSON object {\"objects\": [...]}, got string", {}},
    };
    for (const Case& c : cases) {
        SceneText::Shape shape;
        std::string fault;
        EXPECT_EQ(Entries(c.text, shape, &fault), c.before) << c.text;
        EXPECT_THAT(fault, HasSubstr(c.error)) << c.text;
    }
    SceneText::Shape shape;
    EXPECT_THAT(Entries("\xEF\xBB\xBF{\"objects\": [2]}", shape), ElementsAre("2")) << "a byte-order mark is allowed";
}

/// The value with each number's kind spelled out: equal values of other kinds compare equal in
/// nlohmann, but the field readers tell an unsigned from a signed integer and both from a float.
std::string Typed(const nlohmann::json& v) {
    switch (v.type()) {
    case nlohmann::json::value_t::object: {
        std::string out = "{";
        for (auto it = v.begin(); it != v.end(); ++it)
            out += it.key() + ":" + Typed(it.value()) + ",";
        return out + "}";
    }
    case nlohmann::json::value_t::array: {
        std::string out = "[";
        for (const auto& item : v)
            out += Typed(item) + ",";
        return out + "]";
    }
    case nlohmann::json::value_t::number_unsigned:
        return "u" + v.dump();
    case nlohmann::json::value_t::number_integer:
        return "i" + v.dump();
    case nlohmann::json::value_t::number_float:
        return "f" + v.dump();
    default:
        return v.dump();
    }
}

TEST(SceneTextTest, EntriesAreTheValuesAWholeParseMakes) {
    // Each entry as the scene's only one, against nlohmann's parse of the same text.
    const char* entries[] = {
        R"({"n": [0, 3, -3, 1.0, 2.5e3, -0.0, 1e-400]})",
        R"({"n": [9223372036854775807, 18446744073709551615, 18446744073709551616, -9223372036854775809]})",
        R"({"n": -0, "m": [-0]})",
        R"({"k": 1, "k": 2, "s": "a\"b\u00e9\ud83d\ude00\n", "e": {}, "a": [], "t": true, "z": null})",
        R"([[[[{"deep": [[[[1]]]]}]]]])",
    };
    for (const char* entry : entries) {
        SceneText::Shape shape;
        std::vector<std::string> got;
        std::string fault = SceneText::ForEachObject(
            std::string(R"({"objects": [)") + entry + "]}",
            [&](const engine::DataValue& e) { got.push_back(Typed(e.ToJson())); },
            [&](const nlohmann::json& e) { got.push_back(Typed(e)); }, shape);
        EXPECT_EQ(fault, "") << entry;
        EXPECT_THAT(got, ElementsAre(Typed(nlohmann::json::parse(entry)))) << entry;
    }
}

} // namespace
} // namespace brisal::test
