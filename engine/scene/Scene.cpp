/*
 * Keeps a scene's root objects in order. Each object remembers its slot, so adding, finding and
 * removing a root need no search. Removal leaves a null gap in roots_ and rootRefs_, which run in
 * parallel, and Compact closes the gaps before the order is read or changed.
 */
#include "engine/scene/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

const std::vector<GameObject*>& Scene::GetRootGameObjects() const {
    Compact();
    return roots_;
}

long Scene::SlotOf(const GameObject* object) const {
    const size_t slot = object->rootSlot_;
    // The stored slot counts only if this scene holds the object there; otherwise the answer is
    // -1.
    return slot < roots_.size() && roots_[slot] == object ? static_cast<long>(slot) : -1;
}

// Every change to which roots a search meets, and in what order, forgets Find's kept answers.
void Scene::SetLoaded(bool loaded) {
    isLoaded_ = loaded;
    GameObject::HierarchyChanged();
}

void Scene::AddRoot(GameObject* object) {
    if (SlotOf(object) >= 0)
        return;
    GameObject::HierarchyChanged();
    object->rootSlot_ = roots_.size();
    roots_.push_back(object);
    rootRefs_.emplace_back(object);
    ++count_;
}

void Scene::RemoveRoot(GameObject* object) {
    const long slot = SlotOf(object);
    if (slot < 0)
        return;
    GameObject::HierarchyChanged();
    roots_[static_cast<size_t>(slot)] = nullptr;
    rootRefs_[static_cast<size_t>(slot)].Reset();
    object->rootSlot_ = GameObject::kNoSlot;
    ++gaps_;
    // With no root left there is nothing to shift, so the gaps are dropped at once.
    if (--count_ == 0) {
        roots_.clear();
        rootRefs_.clear();
        gaps_ = 0;
    }
}

void Scene::Compact() const {
    if (gaps_ == 0)
        return;
    gaps_ = 0;
    size_t out = 0;
    // Order is kept: [A, null, C] becomes [A, C], and C's slot goes from 2 to 1.
    for (size_t i = 0; i < roots_.size(); ++i) {
        GameObject* root = roots_[i];
        if (!root)
            continue;
        root->rootSlot_ = out;
        rootRefs_[out] = rootRefs_[i];
        roots_[out++] = root;
    }
    roots_.resize(out);
    rootRefs_.resize(out);
}

int Scene::RootIndex(const GameObject* object) const {
    Compact();
    return static_cast<int>(SlotOf(object));
}

void Scene::SetRootIndex(GameObject* object, int index) {
    int from = RootIndex(object);
    if (from < 0)
        return;
    GameObject::HierarchyChanged();
    int to = std::clamp(index, 0, static_cast<int>(roots_.size()) - 1);
    auto first = roots_.begin();
    auto refs = rootRefs_.begin();
    // The roots between shift by one: moving A from 0 to 2 turns [A, B, C] into [B, C, A].
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
        std::rotate(refs + from, refs + from + 1, refs + to + 1);
    } else if (to < from) {
        std::rotate(first + to, first + from, first + from + 1);
        std::rotate(refs + to, refs + from, refs + from + 1);
    }
    // Only slots in this range changed, and none is null since RootIndex compacted the list.
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        roots_[static_cast<size_t>(i)]->rootSlot_ = static_cast<size_t>(i);
}

} // namespace engine
