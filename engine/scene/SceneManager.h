#pragma once
// Scene loading: the build list, single and additive loads that spread over frames, unloading,
// the active scene, and the persistent scene of objects kept across loads.

#include "engine/core/SceneHost.h"
#include "engine/core/AsyncOperation.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CookedFolder;

class Engine;

enum class LoadSceneMode { Single, Additive };

/// The ordered list of scenes the game is built from ("data/build.json").
class BuildList {
public:
    /// Reads the list; logs an error and stays empty when the file is missing or malformed. An
    /// entry that is not a path inside the data folder is one error and left out.
    bool Load(const std::string& dataPath);
    int Count() const { return static_cast<int>(paths_.size()); }
    /// Path relative to the data folder, "" when out of range.
    std::string PathAt(int index) const;
    /// Scene name (the file name without folder and extension), "" when out of range.
    std::string NameAt(int index) const;
    /// Index of a scene by name or by path; -1 when not listed.
    int IndexOf(std::string_view nameOrPath) const;
    void SetPaths(std::vector<std::string> paths) { paths_ = std::move(paths); }

private:
    std::vector<std::string> paths_;
};

/// A scene load in progress. Progress stops at 0.9 while activation is held back.
class SceneLoadOperation : public AsyncOperation {
public:
    std::string sceneName;
    std::string scenePath;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Additive;
    int framesWaited = 0;
    bool parsed = false;
    /// The scene file could not be read (known once read) or parsed (known once activated): the
    /// scene activates empty.
    bool failed = false;
    bool immediate = false;                 // LoadScene: read and activate at the end of this frame
    std::shared_ptr<const void> parsedData; // the scene file's text
    Scene* scene = nullptr;
    void Finish() { Complete(); }
    void Advance(float p) { SetProgress(p); }
};

class SceneUnloadOperation : public AsyncOperation {
public:
    Scene* scene = nullptr;
    /// The scene's handle: the pointer may be reused by a scene loaded later.
    int sceneHandle = 0;
    void Finish() {
        SetProgress(1);
        Complete();
    }
};

class SceneManagerState final : public SceneHost {
public:
    explicit SceneManagerState(Engine& engine);
    ~SceneManagerState() override;

    BuildList& Build() { return build_; }
    /// The active scene; an empty scene is made when none is loaded.
    Scene* ActiveScene() override;
    bool SetActiveScene(Scene* scene);
    /// Loaded scenes in load order, without the persistent scene.
    std::vector<Scene*> LoadedScenes() const;
    /// The scene that holds objects marked to survive loads.
    Scene* PersistentScene() override;
    /// Every scene whose objects can be found: the loaded ones and the persistent one.
    std::vector<Scene*> SearchableScenes() const override;
    const std::vector<GameObject*>& Roots(const Scene& scene) const override;
    void AddRoot(Scene& scene, GameObject* root) override;
    void RemoveRoot(Scene& scene, GameObject* root) override;
    int RootIndex(const Scene& scene, const GameObject* root) const override;
    void SetRootIndex(Scene& scene, GameObject* root, int index) override;
    Scene* CreateScene(const std::string& name);

    /// Starts a load by scene name, path or build index (as text); null when not in the build list.
    std::shared_ptr<SceneLoadOperation> LoadAsync(std::string_view scene, LoadSceneMode mode);
    std::shared_ptr<SceneUnloadOperation> UnloadAsync(Scene* scene);
    std::shared_ptr<SceneUnloadOperation> UnloadAsync(std::string_view name);
    Scene* SceneByName(std::string_view name) const;
    bool IsLoading() const { return !loads_.empty(); }

    /// Step 9 of the frame: loads advance (one stage a frame), activate, and unloads finish.
    void EndOfFrame();
    /// Unloads every scene (engine shutdown).
    void UnloadAll();
    /// The program ends with the engine (a stop): the pending loads are dropped and the OnDestroy
    /// handlers of every scene's objects run (LifeCycle::EndTrees), scene by scene in load order,
    /// the persistent scene last; the scenes and their objects stay as they are.
    void EndWithTheProcess();

private:
    void Activate(SceneLoadOperation& op);
    void Unload(Scene* scene);
    void DestroyRoots(Scene& scene);
    bool IsLoadedScene(const Scene* scene) const;
    Scene* LoadedSceneByHandle(int handle) const;

    Engine& engine_;
    /// The engine's data folder's cooked files, read instead of parsing the texts they were cooked
    /// from while this engine stands.
    std::unique_ptr<CookedFolder> cooked_;
    BuildList build_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    int nextHandle_ = 1;
    std::vector<std::shared_ptr<SceneLoadOperation>> loads_;
    std::vector<std::shared_ptr<SceneUnloadOperation>> unloads_;
    std::vector<Ref<GameObject>> rootsBuffer_; // DestroyRoots' copy of the roots, kept for the next
};

/// Static access to the current engine's scenes, as game code uses it.
class SceneManager {
public:
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int index);
    static int sceneCountInBuildSettings();
    static std::string GetScenePathByBuildIndex(int index);
    /// Replaces every loaded scene at the end of this frame.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(std::string_view name);
    static std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(Scene* scene);
};

} // namespace engine
