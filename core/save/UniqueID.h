#pragma once
// The per-object save key: scene name, "_", object name, "_", world position as "(x, y, z)" with one
// decimal each ("Meadows_Lever_(12.3, 0.0, -7.0)"). Saved games depend on this exact text, so the
// rounding (half away from zero on the exact value, "-0.0" kept) must never change.

#include "engine/math/Types.h"

#include <string>
#include <string_view>

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace brisal {

class UniqueID {
public:
    /// The key of `object` at its current world position; "" (and an error) for no object.
    static std::string GetUniqueString(const engine::GameObject* object);
    /// The key of the component's object.
    static std::string GetUniqueString(const engine::Component* component);
    /// The key for a scene name, object name and position.
    static std::string Compose(std::string_view sceneName, std::string_view objectName,
                               const engine::Vector3& position);
    /// "(x, y, z)", each coordinate in the one-decimal form.
    static std::string FormatPosition(const engine::Vector3& position);
};

} // namespace brisal
