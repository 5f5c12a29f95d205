#pragma once
// A number kept within 0..1 (alphas, fill amounts), also when scene data writes it.

#include "engine/math/Mathf.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {

struct UnitFloat {
    /// The stored value, always within 0..1.
    float value = 1.0f;

    /// Reads a number from scene data and clamps it; anything else is an error.
    static bool FromJson(const nlohmann::json& j, UnitFloat& out, std::string& error);
    /// 0..1; a NaN reads as 0 so a bad division cannot leak into alpha.
    static float Clamp(float v) { return v == v ? Mathf::Clamp01(v) : 0.0f; }
};

} // namespace engine
