/*
 * Clamps scene numbers before storing them, so 1.7 becomes 1, while a non-number leaves `out` as
 * it was.
 */
#include "engine/ui/UnitFloat.h"

#include <nlohmann/json.hpp>

namespace engine {

bool UnitFloat::FromJson(const nlohmann::json& j, UnitFloat& out, std::string& error) {
    if (!j.is_number()) {
        error = "expected a number in 0..1";
        return false;
    }
    out.value = Clamp(j.get<float>());
    return true;
}

} // namespace engine
