#pragma once
// DataValue's view of simdjson's elements, for the few sources built with simdjson's flags
// (engine/core/DataValue.cpp, engine/scene/SceneText.cpp).

#include "engine/core/DataValue.h"

#include <simdjson.h>

#include <cstring>
#include <string_view>
#include <type_traits>

namespace engine {

struct DataValueAccess {
    static_assert(sizeof(simdjson::dom::element) <= sizeof(DataValue::element_));
    static_assert(std::is_trivially_copyable_v<simdjson::dom::element>);
    static simdjson::dom::element Element(const DataValue& v) {
        simdjson::dom::element e;
        std::memcpy(static_cast<void*>(&e), v.element_, sizeof(e));
        return e;
    }
    static DataValue Make(simdjson::dom::element e) {
        DataValue v;
        v.inText_ = true;
        std::memcpy(v.element_, static_cast<const void*>(&e), sizeof(e));
        return v;
    }
    static bool InText(const DataValue& v) { return v.inText_; }
};

namespace detail {
/// A number "-0" is a signed integer to nlohmann and an unsigned one once simdjson has read it,
/// which a field reader may tell apart; a text with one (or with "-0" ending a word of a string,
/// which costs only the slower read) goes through nlohmann's parser.
bool HasNegativeZero(std::string_view text);
/// Writes the value simdjson read into `out` as nlohmann's parser makes it of the same text.
void FillJson(simdjson::dom::element value, nlohmann::json& out);
} // namespace detail

} // namespace engine
