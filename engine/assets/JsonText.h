#pragma once
// A whole JSON text read into nlohmann's values by simdjson, several times faster than nlohmann's
// own parser. The values are the ones nlohmann's parser makes of the same text: unsigned for an
// integer without a sign, the last value of a key given twice. A text simdjson refuses is left to
// nlohmann's parser, whose messages name the place of a fault.
//
// Defined in engine/scene/SceneText.cpp, the one source built with simdjson's flags.

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace engine::JsonText {

/// The text's value in `out`; false, with `out` untouched, when simdjson refuses the text or the
/// text holds a number "-0" (which nlohmann reads as signed, simdjson as unsigned).
bool ReadFast(std::string_view text, nlohmann::json& out);

} // namespace engine::JsonText
