#pragma once
// A loaded scene: its name, build index and root objects.

#include "engine/core/Object.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, std::string path, int buildIndex, int handle)
        : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex), handle_(handle) {}

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    /// Index in the build list; -1 for scenes outside it (the persistent scene).
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return isLoaded_; }
    int rootCount() const { return static_cast<int>(count_); }
    /// The roots in their order.
    const std::vector<GameObject*>& GetRootGameObjects() const;
    /// References to the roots, in their order with null ones between: copying them reads none
    /// of the objects (a scene that goes takes such a copy of thousands of roots).
    const std::vector<Ref<GameObject>>& RootRefs() const { return rootRefs_; }

    // Engine-internal.
    void SetLoaded(bool loaded);
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    /// Moves a root to `index` among the roots (clamped).
    void SetRootIndex(GameObject* object, int index);
    /// The root's place among the roots; -1 when it is not one.
    int RootIndex(const GameObject* object) const;

private:
    /// Closes the gaps removals left, once, when the order is next read.
    void Compact() const;

    std::string name_;
    std::string path_;
    int buildIndex_;
    int handle_;
    bool isLoaded_ = false;
    /// The root's index in roots_, or -1 when it is not a root here.
    long SlotOf(const GameObject* object) const;

    // Each root keeps its index here; removal leaves a null in place, so adding and removing
    // roots are constant time however many a scene holds, and the order is kept.
    mutable std::vector<GameObject*> roots_;
    mutable std::vector<Ref<GameObject>> rootRefs_; // beside roots_, slot for slot
    size_t count_ = 0;
    mutable size_t gaps_ = 0;
};

} // namespace engine
