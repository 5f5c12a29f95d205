#pragma once
// What the object model needs of the scenes: the root list of each, the active and persistent ones,
// and which scenes a search covers. engine/scene implements it, so the core sees scenes only through
// this interface and engine/scene can build on the core.

#include <vector>

namespace engine {

class GameObject;
class Scene;

class SceneHost {
public:
    virtual ~SceneHost() = default;

    /// The active scene; an empty scene is made when none is loaded.
    virtual Scene* ActiveScene() = 0;
    /// The scene that holds objects marked to survive loads.
    virtual Scene* PersistentScene() = 0;
    /// Every scene whose objects can be found, in search order.
    virtual std::vector<Scene*> SearchableScenes() const = 0;

    /// The roots of `scene`, in order.
    virtual const std::vector<GameObject*>& Roots(const Scene& scene) const = 0;
    virtual void AddRoot(Scene& scene, GameObject* root) = 0;
    virtual void RemoveRoot(Scene& scene, GameObject* root) = 0;
    /// The place of `root` among the roots of `scene`; -1 when it is not one.
    virtual int RootIndex(const Scene& scene, const GameObject* root) const = 0;
    virtual void SetRootIndex(Scene& scene, GameObject* root, int index) = 0;
};

} // namespace engine
