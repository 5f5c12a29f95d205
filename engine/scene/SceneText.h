#pragma once
// A scene file's text read straight into objects: each entry of the file's "objects" array is
// handed over as simdjson read it, so that only the values the caller takes are built as JSON
// values, and each is dropped before the next is made. simdjson reads the text (several times faster than nlohmann's parser, into one flat
// buffer); a text it refuses is read again by nlohmann's parser, whose messages name the line and
// column of the fault. The whole file never stands in memory as one tree of nodes, so the objects
// a load creates lie together instead of scattered among a parse tree's nodes.

#include "engine/core/DataValue.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SceneText {
public:
    /// What the pass over the objects found besides them.
    struct Shape {
        /// The top object has an "objects" key.
        bool hasObjects = false;
        /// ... whose value is not an array (no entry was handed over); its kind ("int", "object" ...).
        std::string objectsKind;
    };
    /// Hands each entry of the top object's "objects" array over, in order, in one pass over the
    /// text: to `onValue` as simdjson read it (a value read in place), or, for a text simdjson
    /// refuses, to `onEntry` as nlohmann's parser builds it. "" when the text was read to its end as JSON with an object at
    /// its top; otherwise why not, as it is logged: the parser's line and column, the line of a
    /// number out of range, or what stands at the top. Entries before a fault have been handed over
    /// all the same.
    static std::string ForEachObject(std::string_view text, const std::function<void(const DataValue&)>& onValue,
                                     const std::function<void(const nlohmann::json&)>& onEntry, Shape& shape);
};

} // namespace engine
