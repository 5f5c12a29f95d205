#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

const std::vector<GameObject*>& Scene::GetRootGameObjects() const {
    Compact();
    return roots_;
}

void Scene::AddRoot(GameObject* object) {
    if (slots_.emplace(object, roots_.size()).second)
        roots_.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) {
    auto it = slots_.find(object);
    if (it == slots_.end())
        return;
    roots_[it->second] = nullptr;
    slots_.erase(it);
    ++gaps_;
    if (slots_.empty()) {
        roots_.clear();
        gaps_ = 0;
    }
}

void Scene::Compact() const {
    if (gaps_ == 0)
        return;
    gaps_ = 0;
    size_t out = 0;
    for (GameObject* root : roots_) {
        if (!root)
            continue;
        slots_[root] = out;
        roots_[out++] = root;
    }
    roots_.resize(out);
}

int Scene::RootIndex(const GameObject* object) const {
    Compact();
    auto it = slots_.find(object);
    return it == slots_.end() ? -1 : static_cast<int>(it->second);
}

void Scene::SetRootIndex(GameObject* object, int index) {
    int from = RootIndex(object);
    if (from < 0)
        return;
    int to = std::clamp(index, 0, static_cast<int>(roots_.size()) - 1);
    auto first = roots_.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (to < from)
        std::rotate(first + to, first + from, first + from + 1);
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        slots_[roots_[static_cast<size_t>(i)]] = static_cast<size_t>(i);
}

} // namespace engine
