/*
 * Turns a JSON value, either a four-number array or an object with named keys, into a rectangle,
 * or explains the refusal in the error text.
 */
#include "engine/ui/Rect.h"

#include <nlohmann/json.hpp>

namespace engine {

bool Rect::FromJson(const nlohmann::json& j, Rect& out, std::string& error) {
    // Array positions and kKeys both index this table, so the three orders must match.
    float* fields[4] = {&out.x, &out.y, &out.width, &out.height};
    if (j.is_array() && j.size() == 4) {
        for (size_t i = 0; i < 4; ++i) {
            if (!j[i].is_number()) {
                error = "expected [x, y, width, height] numbers";
                return false;
            }
            *fields[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        static const char* kKeys[4] = {"x", "y", "width", "height"};
        // Absent keys leave their field as the caller had it: {"width": 5} changes only the width.
        for (auto it = j.begin(); it != j.end(); ++it) {
            size_t k = 0;
            while (k < 4 && it.key() != kKeys[k])
                ++k;
            // k ends at 4 when no name matched, which would index past the table below.
            if (k == 4 || !it.value().is_number()) {
                error = "unknown or non-numeric key '" + it.key() + "' of a rectangle";
                return false;
            }
            *fields[k] = it.value().get<float>();
        }
        return true;
    }
    error = "expected a rectangle [x, y, width, height]";
    return false;
}

} // namespace engine
