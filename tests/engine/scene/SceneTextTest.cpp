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
    std::string why = SceneText::ForEachObject(text, [&](const nlohmann::json& e) { out.push_back(e.dump()); }, shape);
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

} // namespace
} // namespace brisal::test
