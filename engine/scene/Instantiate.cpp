/*
 * Makes live copies of an object or a prefab. Each overload has SceneLoader build the tree under
 * the given parent, then passes its root to Awaken, which places it and activates it last. Code
 * that runs on waking therefore already finds the root at the requested position and rotation.
 */
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LifeCycle.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {
GameObject* Awaken(GameObject* root, const Vector3* position, const Quaternion* rotation) {
    if (!root)
        return nullptr;
    if (position)
        root->transform()->SetPosition(*position);
    if (rotation)
        root->transform()->SetRotation(*rotation);
    // Waking may destroy the root, so the raw pointer can't be trusted after Activate; the Ref is
    // asked instead.
    Ref<GameObject> alive(root);
    Engine::Current().Life().Activate(root);
    return alive.Get(); // null when it destroyed itself at once while waking
}
} // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original)
        return nullptr;
    // Null position and rotation leave the root placed as the clone made it.
    return Awaken(SceneLoader::CloneTree(original, parent), nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!original)
        return nullptr;
    return Awaken(SceneLoader::CloneTree(original, parent), &position, &rotation);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Awaken(SceneLoader::BuildPrefab(prefab, parent), nullptr, nullptr);
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Awaken(SceneLoader::BuildPrefab(prefab, parent), &position, &rotation);
}

} // namespace engine
