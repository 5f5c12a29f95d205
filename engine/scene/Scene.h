#pragma once
// A loaded scene: its name, build index and root objects.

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
    int rootCount() const { return static_cast<int>(roots_.size()); }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }

    // Engine-internal.
    void SetLoaded(bool loaded) { isLoaded_ = loaded; }
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    /// Moves a root to `index` among the roots (clamped).
    void SetRootIndex(GameObject* object, int index);

private:
    std::string name_;
    std::string path_;
    int buildIndex_;
    int handle_;
    bool isLoaded_ = false;
    std::vector<GameObject*> roots_;
};

} // namespace engine
