#pragma once
// A scene file's text read straight into objects: one pass over the text hands each entry of the
// file's "objects" array over as a small JSON value of its own, which the caller builds and drops
// before the next is read. The whole file never stands in memory as one tree, so the objects a
// load creates lie together instead of scattered among a parse tree's nodes.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SceneText {
public:
    /// What a whole-text check found.
    struct Check {
        /// The text is JSON and its top is an object; otherwise `error` says why, as it is logged.
        bool ok = false;
        std::string error;
    };
    /// Checks that `text` is well-formed JSON with an object at its top, without building anything.
    /// The error names the place: the parser's line and column, or the line of a number out of range.
    static Check Validate(std::string_view text);

    /// What the pass over the objects found besides them.
    struct Shape {
        /// The top object has an "objects" key.
        bool hasObjects = false;
        /// ... whose value is not an array (no entry was handed over); its kind ("int", "object" ...).
        std::string objectsKind;
    };
    /// Hands each entry of the top object's "objects" array to `onEntry`, in order. The text must
    /// have passed Validate; false if it did not parse after all.
    static bool ForEachObject(std::string_view text, const std::function<void(const nlohmann::json&)>& onEntry,
                              Shape& shape);
};

} // namespace engine
