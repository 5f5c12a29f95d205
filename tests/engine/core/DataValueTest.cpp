// Values read in place where simdjson read them: every question the field readers ask gives what
// it gives of nlohmann's value of the same text, so a scene or prefab reads the same either way.

#include "engine/core/DataValue.h"
#include "engine/core/Reflection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace brisal::test {
namespace {

using engine::DataDocument;
using engine::DataValue;
using Json = nlohmann::json;

/// Everything a reader can ask of a value, written out: kinds, numbers as each kind, strings,
/// members in the order they are visited, sizes and items.
std::string Describe(const DataValue& v) {
    using engine::detail::JsonType;
    // The kind leads every piece of the text, so equal numbers of different kinds stay apart: 7 is
    // written i7/7.0 as an Int and u7/7/7.0 as an Unsigned.
    switch (v.type()) {
    case JsonType::Null:
        return "null";
    case JsonType::Bool:
        return v.AsBool() ? "true" : "false";
    case JsonType::Int:
        return "i" + std::to_string(v.AsInt()) + "/" + Json(v.AsNumber()).dump();
    case JsonType::Unsigned:
        // Asked as a signed number too, because 18446744073709551615 does not fit 64 signed bits
        // and both sources must still agree on what AsInt gives.
        return "u" + std::to_string(v.AsUnsigned()) + "/" + std::to_string(v.AsInt()) + "/" +
               Json(v.AsNumber()).dump();
    case JsonType::Float:
        // Json's dump writes enough digits to read the same number back, where std::to_string
        // would stop at six decimals and hide small differences.
        return "f" + Json(v.AsNumber()).dump();
    case JsonType::String:
        return "'" + std::string(v.AsString()) + "'";
    case JsonType::Array: {
        std::string out = "[" + std::to_string(v.size()) + ":";
        // The size written in front is asked of the value itself, so a count that disagrees with
        // the items visited shows up in the text.
        v.ForEachItem([&out](const DataValue& item) { out += Describe(item) + ","; });
        return out + "]";
    }
    case JsonType::Object: {
        std::string out = "{" + std::to_string(v.size()) + ":";
        v.ForEachMember([&](std::string_view key, const DataValue& member) {
            // Each visited member is looked up again by its key. A Find that reaches another value
            // than the visit did, such as the first of two equal keys, leaves a "!" behind the
            // member. Members are described up to three times per level, so the work grows quickly
            // with nesting; keep the texts shallow.
            DataValue found;
            EXPECT_TRUE(v.Find(key, found));
            out += std::string(key) + "=" + Describe(member) + (Describe(found) == Describe(member) ? "" : "!") + ",";
        });
        return out + "}";
    }
    case JsonType::Other:
        break;
    }
    return "other";
}

TEST(DataValueTest, ReadInPlaceAsNlohmannReadsTheSameText) {
    // The integers include the largest unsigned and the smallest signed 64-bit value. Keys are
    // written out of order because nlohmann visits them sorted by their bytes: "b", "a", "c" must
    // come out as a, b, c, and "10" before "9".
    const char* const texts[] = {
        R"({"b": 1, "a": [1, -2, 3.5, 1e300, 18446744073709551615, -9223372036854775808], "c": null})",
        R"({"z": true, "y": false, "x": "text \"quoted\" \u00e9", "w": {"v": {}, "u": []}})",
        // a key given twice keeps its last value, and is visited once
        R"({"k": 1, "j": 2, "k": "again", "i": {"k": [1], "k": [2, 3]}})",
        R"([{"type": "A"}, [], "", 0, 0.0, -0.5])",
        R"({"10": 1, "9": 2, "A": 3, "a": 4, "\u00ff": 5, "": 6})",
    };
    for (const char* text : texts) {
        const auto document = DataDocument::Read(text);
        // Root() is reached through the document, so a refused text has to end the test here.
        ASSERT_TRUE(document) << text;
        const Json parsed = Json::parse(text);
        EXPECT_EQ(Describe(document->Root()), Describe(DataValue(parsed))) << text;
        // nlohmann's equality lets 1 equal 1.0, so this checks the converted tree while Describe
        // above checks the number kinds.
        EXPECT_EQ(document->Root().ToJson(), parsed) << text;
    }
}

TEST(DataValueTest, FindAndItemReachTheValuesNlohmannWouldGive) {
    const std::string text = R"({"ref": "A/B", "ref": "A/C", "list": [10, 20, 30]})";
    const auto document = DataDocument::Read(text);
    ASSERT_TRUE(document);
    const Json parsed = Json::parse(text);
    // Both sources answer the same questions against fixed values, so an error they share would
    // fail here too.
    for (const DataValue& root : {document->Root(), DataValue(parsed)}) {
        DataValue ref, list, missing;
        ASSERT_TRUE(root.Find("ref", ref));
        EXPECT_EQ(ref.AsString(), "A/C");
        EXPECT_FALSE(root.Find("component", missing));
        ASSERT_TRUE(root.Find("list", list));
        // Items count from zero, so Item(2) of [10, 20, 30] is 30.
        EXPECT_EQ(list.Item(2).AsUnsigned(), 30u);
        // Asking for a member of an array or a string answers false instead of failing, so a
        // reader need not check the kind first.
        EXPECT_FALSE(list.Find("ref", missing)) << "an array has no members";
        EXPECT_FALSE(ref.Contains("ref"));
    }
}

TEST(DataValueTest, MembersAsWrittenKeepTheTextsOrderAndEveryValue) {
    const std::string text = R"({"b": 1, "a": 2, "b": 3})";
    const auto document = DataDocument::Read(text);
    ASSERT_TRUE(document);
    auto written = [](const DataValue& v) {
        std::string out;
        v.ForEachMemberAsWritten([&out](std::string_view key, const DataValue& value) {
            out += std::string(key) + std::to_string(value.AsUnsigned()) + " ";
        });
        return out;
    };
    EXPECT_EQ(written(document->Root()), "b1 a2 b3 ");
    // The parse has already sorted the keys and dropped the first "b", so only a2 and b3 are left
    // to visit.
    EXPECT_EQ(written(DataValue(Json::parse(text))), "a2 b3 ") << "nlohmann's values as it keeps them";
}

TEST(DataValueTest, TextsSimdjsonReadsOtherwiseAreLeftToNlohmann) {
    // "-0" is signed to nlohmann; the rest simdjson refuses (nlohmann then names the fault).
    for (const char* text : {R"({"n": -0})", R"({"n": [1, -0]})", R"({"n": 1,})", "{", R"({"n": 1e999})",
                             R"({"n": 123456789012345678901234567890})"})
        EXPECT_FALSE(DataDocument::Read(text)) << text;
    // Neither the start of -0.5 nor the characters -0 inside a string may be taken for a negative
    // zero.
    EXPECT_TRUE(DataDocument::Read(R"({"n": -0.5, "m": "a-0"})")) << "only a number -0 is left";
}

/// The field readers give the same values and the same errors from either.
TEST(DataValueTest, FieldReadersReadBothAlike) {
    // Collects the errors as text so that they can be compared along with the values. No object or
    // asset is ever found, which keeps the outcome down to the field text alone.
    struct Context final : engine::ReadContext {
        std::string errors;
        void Error(std::string_view message) override { errors += std::string(message) + ";"; }
        // Runs the fixup at once, so whatever it does is finished before the result is written
        // out.
        void Defer(std::function<void()> fixup) override { fixup(); }
        engine::GameObject* FindObject(std::string_view) override { return nullptr; }
        std::shared_ptr<engine::Asset> LoadAsset(std::string_view) override { return nullptr; }
    };
    // The first text is well formed. The second has the wrong item kinds or counts and numbers out
    // of range: 1e300 exceeds a float and -3000000000 a 32-bit int. In the third nearly every
    // field is of the wrong kind altogether.
    const char* const texts[] = {
        R"({"v": [1, 2, 3], "q": [0, 90, 0], "c": "#FF8000", "f": 0.25, "i": 7, "list": [1.5, 2]})",
        R"({"v": [1, "2", 3], "q": [0, 0, 0, 0], "c": [1, 2], "f": 1e300, "i": -3000000000, "list": [true]})",
        R"({"v": {}, "q": "x", "c": "#GG0000", "f": "1", "i": 2.5, "list": 4})",
    };
    for (const char* text : texts) {
        // Every call starts from a new context and zeroed values, so nothing carries over from one
        // source to the other.
        auto read = [](const DataValue& root) {
            Context ctx;
            engine::Vector3 v{};
            engine::Quaternion q{};
            engine::Color c{};
            float f = 0;
            int i = 0;
            std::vector<float> list;
            DataValue field;
            std::string out;
            // A value is written only when its reader accepts it, so a field accepted from one
            // source and refused from the other makes the texts differ.
            if (root.Find("v", field) && engine::FieldCodec<engine::Vector3>::Read(field, v, ctx))
                out += Json({v.x, v.y, v.z}).dump();
            if (root.Find("q", field) && engine::FieldCodec<engine::Quaternion>::Read(field, q, ctx))
                out += Json({q.x, q.y, q.z, q.w}).dump();
            if (root.Find("c", field) && engine::FieldCodec<engine::Color>::Read(field, c, ctx))
                out += Json({c.r, c.g, c.b, c.a}).dump();
            if (root.Find("f", field) && engine::FieldCodec<float>::Read(field, f, ctx))
                out += Json(f).dump();
            if (root.Find("i", field) && engine::FieldCodec<int>::Read(field, i, ctx))
                out += Json(i).dump();
            if (root.Find("list", field) && engine::FieldCodec<std::vector<float>>::Read(field, list, ctx))
                out += Json(list).dump();
            return out + " errors: " + ctx.errors;
        };
        const auto document = DataDocument::Read(text);
        ASSERT_TRUE(document) << text;
        // Only agreement is tested, not particular values. The temporary Json lives until the
        // whole expression ends, so the DataValue made from it can be read throughout.
        EXPECT_EQ(read(document->Root()), read(DataValue(Json::parse(text)))) << text;
    }
}

} // namespace
} // namespace brisal::test
