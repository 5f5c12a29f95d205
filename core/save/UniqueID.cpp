/*
 * Builds an object's text key on demand: a component passes on its object, whose scene name,
 * object name and position are joined by Compose. Nothing is cached, so moving an object by a
 * tenth of a unit changes its key.
 */
#include "core/save/UniqueID.h"

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Format.h"
#include "engine/scene/Scene.h"

#include <fmt/format.h>

namespace brisal {

// An x of 0.25 gives "0.3", while 0.35f is stored slightly below 0.35 and gives "0.3" too.
std::string UniqueID::FormatPosition(const engine::Vector3& position) {
    // Widened to double first, so the exact float value is what rounds.
    return fmt::format("({}, {}, {})", engine::FormatFixed(static_cast<double>(position.x), 1),
                       engine::FormatFixed(static_cast<double>(position.y), 1),
                       engine::FormatFixed(static_cast<double>(position.z), 1));
}

std::string UniqueID::Compose(std::string_view sceneName, std::string_view objectName,
                              const engine::Vector3& position) {
    return fmt::format("{}_{}_{}", sceneName, objectName, FormatPosition(position));
}

std::string UniqueID::GetUniqueString(const engine::GameObject* object) {
    if (!object) {
        engine::Log::Error("[UniqueID] GetUniqueString: no object given");
        return {};
    }
    // An object without a scene still gets a key; it then starts with the underscore, as in
    // "_Lever_(1.0, 0.0, 2.0)".
    std::string_view sceneName =
        object->scene() ? std::string_view(object->scene()->name()) : std::string_view();
    return Compose(sceneName, object->name(), object->transform()->position());
}

std::string UniqueID::GetUniqueString(const engine::Component* component) {
    if (!component) {
        engine::Log::Error("[UniqueID] GetUniqueString: no component given");
        return {};
    }
    return GetUniqueString(component->gameObject());
}

} // namespace brisal
