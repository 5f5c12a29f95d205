// Whole JSON texts read through simdjson: the values nlohmann's parser makes of the same text, and
// every text nlohmann's parser refuses is refused too, so its messages still tell the fault.

#include "engine/assets/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace brisal::test {
namespace {

using Json = nlohmann::json;

/// The value with each number's kind spelled out: equal values of other kinds compare equal in
/// nlohmann, but the field readers tell an unsigned from a signed integer and both from a float.
std::string Typed(const Json& v) {
    switch (v.type()) {
    case Json::value_t::object: {
        std::string out = "{";
        for (auto it = v.begin(); it != v.end(); ++it)
            out += it.key() + ":" + Typed(it.value()) + ",";
        return out + "}";
    }
    case Json::value_t::array: {
        std::string out = "[";
        for (const auto& item : v)
            out += Typed(item) + ",";
        return out + "]";
    }
    case Json::value_t::number_unsigned:
        return "u" + v.dump();
    case Json::value_t::number_integer:
        return "i" + v.dump();
    case Json::value_t::number_float:
        return "f" + v.dump();
    default:
        return v.dump();
    }
}

TEST(JsonTextTest, ReadsTheValuesNlohmannsParserMakes) {
    const char* texts[] = {
        R"({"kind": "Texture2D", "width": 256, "fill": [0.55, 0.33, 0.17], "linear": true})",
        R"({"n": [0, 3, -3, 1.0, 2.5e3, -0.0, 1e-400]})",
        R"({"n": [9223372036854775807, 18446744073709551615, -9223372036854775808]})",
        R"({"k": 1, "k": 2, "s": "a\"b\u00e9\ud83d\ude00\n\u0000", "e": {}, "a": [], "t": true, "z": null})",
        R"({"root": {"name": "A", "children": [{"name": "B", "components": [{"type": "T"}]}]}})",
        "  [1, {\"x\": [[]]}]\n",
        "\"text\"",
        "42",
    };
    for (const char* text : texts) {
        Json fast = "untouched";
        ASSERT_TRUE(engine::JsonText::ReadFast(text, fast)) << text;
        EXPECT_EQ(Typed(fast), Typed(Json::parse(text))) << text;
    }
}

TEST(JsonTextTest, LeavesToNlohmannWhatItMustNotReadItself) {
    // Faults nlohmann's parser describes, "-0", which it reads as signed and simdjson would not, and
    // a byte-order mark, which only nlohmann's parser passes over.
    const char* texts[] = {
        "\xEF\xBB\xBF{\"bom\": 1}",
        "",
        "{",
        R"({"a": 1,})",
        R"({"a": 01})",
        R"({"a": NaN})",
        R"({"a": 1} x)",
        "{\"a\": \"tab\there\"}",
        "{\"a\": \"\xC3\"}",
        R"({"a": "\ud800"})",
        R"({"a": 1e400})",
        R"({"n": -0})",
        R"([1, -0])",
    };
    for (const char* text : texts) {
        const bool nlohmannReads = !Json::parse(text, nullptr, false).is_discarded();
        Json fast = "untouched";
        const bool read = engine::JsonText::ReadFast(text, fast);
        if (!read) {
            EXPECT_EQ(fast, "untouched") << text;
        } else {
            EXPECT_TRUE(nlohmannReads) << text;
            if (nlohmannReads) {
                EXPECT_EQ(Typed(fast), Typed(Json::parse(text))) << text;
            }
        }
    }
    Json fast;
    EXPECT_FALSE(engine::JsonText::ReadFast(R"({"n": -0})", fast)) << "nlohmann reads -0 as signed";
}

} // namespace
} // namespace brisal::test
