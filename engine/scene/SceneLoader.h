#pragma once
// Builds object trees from scene and prefab data:
//
//   {"name": "Lever", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Lever", "enabled": true, "TimeOut": 4}],
//    "children": [ ... ]}
//
// A node {"prefab": "Props/Tree", ...} places a prefab, with the same keys as overrides.
// References between objects are paths from the file's roots ("Lever/Handle"). Every problem is
// logged once with the file, object path, component and field, and the rest still loads.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Prefab;
class Scene;
class Transform;

class SceneLoader {
public:
    /// Builds the nodes of `objects` (an array) as roots of `scene`; the objects are not yet awake.
    static std::vector<GameObject*> BuildScene(const nlohmann::json& objects, const std::string& file,
                                               Scene* scene);
    /// Builds a prefab's tree under `parent` (or as a root of the active scene); not yet awake.
    static GameObject* BuildPrefab(const Prefab& prefab, Transform* parent);
    /// Copies a live object tree with its components' fields; references inside it point into the copy.
    static GameObject* CloneTree(const GameObject* original, Transform* parent);
    /// The most objects one scene load or one Instantiate may build, far above any real scene:
    /// data that multiplies itself stops there with one error instead of exhausting memory.
    static constexpr size_t kDefaultObjectLimit = 1'000'000;
    static void SetObjectLimit(size_t limit);
    /// Builds the objects of a scene file's text ({"objects": [...]}) as roots of `scene`, reading
    /// the text once and each object's data only while that object is built. A text that is not
    /// JSON with an object at its top builds nothing: one error naming the file, `readable` false.
    static std::vector<GameObject*> BuildSceneText(const std::string& text, const std::string& file,
                                                   Scene* scene, bool& readable);
    /// The largest scene file read, far above any real scene (a million objects fit).
    static constexpr size_t kMaxSceneBytes = 256u * 1024u * 1024u;
    /// Reads a scene file's text; false (and one error naming the file) when it cannot be read: a
    /// pipe or a device is refused without blocking, and so is a file beyond kMaxSceneBytes.
    static bool ReadSceneText(const std::string& file, std::string& out);
};

} // namespace engine
