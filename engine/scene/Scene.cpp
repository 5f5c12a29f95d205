#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

void Scene::AddRoot(GameObject* object) {
    if (std::find(roots_.begin(), roots_.end(), object) == roots_.end())
        roots_.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) {
    std::erase(roots_, object);
}

} // namespace engine
