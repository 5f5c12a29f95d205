/*
 * Turns requests to load and unload scenes into work done at the end of a frame. BuildList holds
 * the paths that may be loaded; LoadAsync resolves a request against it and queues an operation,
 * and UnloadAsync queues one for a loaded scene. EndOfFrame works off both queues, loads first,
 * with Activate building and waking a scene and Unload taking one apart through DestroyRoots. The
 * scenes_ list owns the scenes and active_ points at one of them, so it has to be reset whenever
 * its scene is erased. The persistent scene is held outside that list, which is why single loads
 * pass it by. SceneManager forwards static calls to the current engine's state.
 */
#include "engine/scene/SceneManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LifeCycle.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/CookedData.h"
#include "engine/scene/DataError.h"
#include "engine/scene/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace engine {

// --- build list -------------------------------------------------------------------------------

bool BuildList::Load(const std::string& dataPath) {
    // Cleared before the read, so a failed reload leaves an empty list and not the entries of the
    // previous one.
    paths_.clear();
    std::string file = dataPath + "/build.json";
    auto text = Files::ReadRegularFile(file, SceneLoader::kMaxSceneBytes);
    if (!text.ok()) {
        Log::Error("Build list '{}': {}", file, text.error().message);
        return false;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    auto data = nlohmann::json::parse(text.value(), nullptr, false);
    // The order of the tests matters: looking up a key is valid only on an object, and contains()
    // comes first because operator[] would insert a missing "scenes" as null.
    if (data.is_discarded() || !data.is_object() || !data.contains("scenes") || !data["scenes"].is_array()) {
        Log::Error("Build list '{}', field 'scenes': expected an array of scene paths", file);
        return false;
    }
    for (size_t i = 0; i < data["scenes"].size(); ++i) {
        const auto& entry = data["scenes"][i];
        // A bad entry is left out without a gap, so build indexes count the accepted entries and
        // not places in the file. With ["A.json", 5, "B.json"], B.json gets index 1, while the
        // error names scenes[1] for the 5.
        if (!entry.is_string()) {
            Log::Error("Build list '{}', field 'scenes[{}]': expected a path", file, i);
            continue;
        }
        std::string path = entry.get<std::string>();
        if (Files::LeavesFolder(path)) {
            Log::Error(
                "Build list '{}', field 'scenes[{}]': '{}' leaves the data folder; the entry is skipped",
                file, i, path);
            continue;
        }
        paths_.push_back(std::move(path));
    }
    return true;
}

// The sign is tested before the cast, since a negative index would turn into a huge size_t.
// Callers such as LoadAsync use the empty result as their test for an index that is not listed.
std::string BuildList::PathAt(int index) const {
    return index >= 0 && index < Count() ? paths_[static_cast<size_t>(index)] : std::string();
}

std::string BuildList::NameAt(int index) const {
    std::string path = PathAt(index);
    if (path.empty())
        return {};
    std::string name = std::filesystem::path(path).filename().string();
    // "levels/Main.json" has the file name "Main.json", 9 characters, and is cut to 4: "Main". A
    // file called just ".json" is not longer than 5 and keeps its name, so a name never becomes
    // empty here.
    if (name.size() > 5 && name.ends_with(".json"))
        name.resize(name.size() - 5);
    return name;
}

// The first match in list order wins. With "a/Main.json" and "b/Main.json" listed, "Main" finds
// the first, and the second can be reached only by its full path or its index.
int BuildList::IndexOf(std::string_view nameOrPath) const {
    for (int i = 0; i < Count(); ++i)
        if (NameAt(i) == nameOrPath || PathAt(i) == nameOrPath)
            return i;
    return -1;
}

// --- scene manager state ----------------------------------------------------------------------

namespace {
/// Roots woken between two looks at whether the program was asked to stop.
constexpr size_t kRootsBetweenStopChecks = 64;
} // namespace

SceneManagerState::SceneManagerState(Engine& engine)
    : engine_(engine) {
    // Without a data path there is no cooked folder, and cooked_ stays null. DataDocument is
    // handed a bare pointer, so this object keeps the ownership and has to withdraw the source
    // itself.
    if (const std::string& data = engine.Config().dataPath; !data.empty()) {
        cooked_ = std::make_unique<CookedFolder>(data + "/" + std::string(CookedData::kFolder));
        DataDocument::AddCookedSource(cooked_.get());
    }
}

// The source is withdrawn in the destructor's body, while cooked_ still exists; the member is
// freed only afterwards, so DataDocument is not left with a dangling pointer.
SceneManagerState::~SceneManagerState() {
    if (cooked_)
        DataDocument::RemoveCookedSource(cooked_.get());
}

// The choice is made lazily and remembered: the earliest loaded scene in the list, or else a new
// "Untitled" one. Calling this can therefore add a scene. Activate knows that placeholder by its
// name and lets even an additive load take its place as the active scene.
Scene* SceneManagerState::ActiveScene() {
    if (!active_) {
        for (auto& s : scenes_)
            if (s->isLoaded()) {
                active_ = s.get();
                break;
            }
    }
    if (!active_) {
        active_ = CreateScene("Untitled");
    }
    return active_;
}

bool SceneManagerState::SetActiveScene(Scene* scene) {
    // The persistent scene is marked loaded too, so it needs a test of its own to be refused.
    if (!scene || !scene->isLoaded() || scene == persistent_.get())
        return false;
    active_ = scene;
    return true;
}

std::vector<Scene*> SceneManagerState::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->isLoaded())
            out.push_back(s.get());
    return out;
}

// Made on first use. Its handle of -1 cannot clash with those of other scenes, which count up from
// 1.
Scene* SceneManagerState::PersistentScene() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", "", -1, -1);
        persistent_->SetLoaded(true);
    }
    return persistent_.get();
}

// Tests persistent_ directly instead of calling PersistentScene(), so a search does not create
// that scene.
std::vector<Scene*> SceneManagerState::SearchableScenes() const {
    std::vector<Scene*> out = LoadedScenes();
    if (persistent_)
        out.push_back(persistent_.get());
    return out;
}

// Skips the load queue: the scene is in the list and counts as loaded at once. Its build index is
// -1 because it comes from no listed file.
Scene* SceneManagerState::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name, "", -1, nextHandle_++));
    scenes_.back()->SetLoaded(true);
    return scenes_.back().get();
}

Scene* SceneManagerState::SceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->isLoaded() && s->name() == name)
            return s.get();
    return nullptr;
}

// Names and paths are tried before numbers, so a scene named "3" wins over build index 3. The load
// only joins the queue here; no file is read until EndOfFrame.
std::shared_ptr<SceneLoadOperation> SceneManagerState::LoadAsync(std::string_view scene, LoadSceneMode mode) {
    int index = build_.IndexOf(scene);
    if (index < 0) {
        int number = -1;
        auto [ptr, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), number);
        // The whole text must be a number: "2" is taken as index 2, while "2x" stops early and is
        // refused. A number too large for an int sets ec, and one outside the list, negative ones
        // included, gives an empty path.
        if (ec == std::errc() && ptr == scene.data() + scene.size() && !build_.PathAt(number).empty())
            index = number;
    }
    if (index < 0) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build list or the "
                   "name is wrong.",
                   scene);
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = build_.NameAt(index);
    op->scenePath = build_.PathAt(index);
    op->buildIndex = index;
    op->mode = mode;
    loads_.push_back(op);
    return op;
}

std::shared_ptr<SceneUnloadOperation> SceneManagerState::UnloadAsync(Scene* scene) {
    if (!IsLoadedScene(scene)) { // also refuses the persistent scene, which is not in the list
        Log::Warning("Unload of a scene that is not loaded was ignored");
        return nullptr;
    }
    auto op = std::make_shared<SceneUnloadOperation>();
    op->scene = scene;
    // EndOfFrame looks the scene up by this handle and does not follow the pointer, as the scene
    // may be freed before the request is reached.
    op->sceneHandle = scene->handle();
    unloads_.push_back(op);
    return op;
}

std::shared_ptr<SceneUnloadOperation> SceneManagerState::UnloadAsync(std::string_view name) {
    Scene* scene = SceneByName(name);
    if (!scene) {
        Log::Warning("Scene to unload is not loaded: '{}'", name);
        return nullptr;
    }
    return UnloadAsync(scene);
}

// Modules hear of the unload while the objects still exist, and the scene stays marked as loaded
// while its roots are destroyed, so OnDestroy handlers can still find it by name.
void SceneManagerState::Unload(Scene* scene) {
    for (auto& m : engine_.Modules())
        m->OnSceneUnloading(*scene);
    DestroyRoots(*scene);
    scene->SetLoaded(false);
    Log::Info("[SceneManager] Unloaded scene \"{}\"", scene->name());
    // Must come before the erase below, which frees the scene and would leave active_ dangling.
    if (active_ == scene)
        active_ = nullptr;
    std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    // The earliest scene still loaded takes over. If there is none, active_ stays null until
    // ActiveScene or Activate fills it.
    if (!active_)
        for (auto& s : scenes_)
            if (s->isLoaded()) {
                active_ = s.get();
                break;
            }
}

void SceneManagerState::Activate(SceneLoadOperation& op) {
    if (op.mode == LoadSceneMode::Single) {
        // LoadedScenes returns a copy, which the loop needs because Unload erases from scenes_.
        for (Scene* s : LoadedScenes())
            Unload(s);
    }
    scenes_.push_back(std::make_unique<Scene>(op.sceneName, op.scenePath, op.buildIndex, nextHandle_++));
    Scene* scene = scenes_.back().get();
    op.scene = scene;
    // The cast back from void holds because EndOfFrame stores a std::string there and nothing
    // else. After a failed read the pointer is null, and the scene is activated without objects.
    auto text = std::static_pointer_cast<const std::string>(op.parsedData);
    std::vector<GameObject*> roots;
    if (text) {
        bool readable = true;
        roots = SceneLoader::BuildSceneText(*text, engine_.Config().dataPath + "/" + op.scenePath, scene,
                                            readable);
        op.failed = op.failed || !readable;
    }
    // Set before any root wakes, so that code run by the waking objects already finds this scene
    // among the loaded ones.
    scene->SetLoaded(true);
    if (op.mode == LoadSceneMode::Single || !active_ || active_->name() == "Untitled")
        active_ = scene;
    Log::Info("[SceneManager] Loaded scene \"{}\" ({})", scene->name(),
              op.mode == LoadSceneMode::Single ? "single" : "additive");
    // Refs: a root waking may destroy another at once. A stop asked meanwhile leaves the rest
    // asleep; they go with the scene.
    std::vector<Ref<GameObject>> live(roots.begin(), roots.end());
    for (size_t i = 0; i < live.size(); ++i) {
        // Stops are looked for at i = 63, 127 and so on. If one was asked for by the first check,
        // roots 0 to 62 are awake and those from 63 on stay asleep.
        if (i % kRootsBetweenStopChecks == kRootsBetweenStopChecks - 1 && engine_.StopRequested())
            break;
        if (live[i])
            engine_.Life().Activate(live[i].Get());
    }
    for (auto& m : engine_.Modules())
        m->OnSceneLoaded(*scene);
    // The text is released before completion, as a caller may hold on to the operation long after
    // the load.
    op.parsedData.reset();
    op.Finish();
}

void SceneManagerState::EndOfFrame() {
    // Loads advance one stage a frame: read the file, reach 0.9, then activate when allowed.
    // Only the oldest load may activate, so scenes arrive in the order they were asked for.
    bool first = true;
    // Goes by index and reads the size anew each round, because objects woken by Activate may
    // queue more loads and so move the vector's storage. Loads added that way are reached in this
    // same pass.
    for (size_t i = 0; i < loads_.size(); ++i) {
        // A shared pointer of its own keeps the operation alive through Activate and the erase.
        auto op = loads_[i];
        if (!op->parsed) {
            // Set whether or not the read succeeds, so a file that fails is not tried again in the
            // next frame.
            op->parsed = true;
            auto text = std::make_shared<std::string>();
            const std::string file = engine_.Config().dataPath + "/" + op->scenePath;
            // A link in the data folder must not lead a scene's read out of it.
            if (Status inside = engine_.Assets().DataFolder().Check(file); !inside) {
                Log::Error(DataErrorText("Scene data", file, {}, inside.error().message));
                op->failed = true;
            } else if (SceneLoader::ReadSceneText(file, *text)) {
                op->parsedData = text;
            } else {
                op->failed = true;
            }
            // An ordinary load takes three calls: read and 0.5, then 0.9, then activation. An
            // immediate one goes straight to 0.9 and falls through to the activation test in the
            // same call.
            op->Advance(op->immediate ? 0.9f : 0.5f);
            if (!op->immediate) {
                first = false;
                continue;
            }
        }
        if (op->progress() < 0.9f) {
            op->Advance(0.9f);
            first = false;
            continue;
        }
        // After an activation first stays true, so the next load in the queue may follow in the
        // same frame if it is ready. A load that is held back clears it, and even immediate loads
        // behind it then wait at 0.9.
        if (first && op->allowSceneActivation()) {
            Activate(*op);
            loads_.erase(loads_.begin() + static_cast<long>(i));
            // The next load moves into place i, so the index steps back to visit it. At i = 0 the
            // unsigned value wraps around, and the loop's ++i brings it back to 0.
            --i;
            continue;
        }
        first = false;
    }
    // The queue is taken out first, so an unload asked for by an OnDestroy handler waits for the
    // next call and does not change the vector being walked.
    auto unloads = std::move(unloads_);
    unloads_.clear();
    for (auto& op : unloads) {
        // The scene may be gone already: unloaded twice, or replaced by a single load this frame.
        if (Scene* scene = LoadedSceneByHandle(op->sceneHandle))
            Unload(scene);
        // Finished even when the scene was already gone, so whoever waits on the operation is not
        // left waiting.
        op->Finish();
    }
}

void SceneManagerState::UnloadAll() {
    // Dropped first, so no pending load can bring a scene back after the unloads.
    loads_.clear();
    for (Scene* s : LoadedScenes())
        Unload(s);
    // Only the persistent scene's objects go; the scene itself remains until this state is
    // destroyed.
    if (persistent_)
        DestroyRoots(*persistent_);
}

void SceneManagerState::EndWithTheProcess() {
    loads_.clear();
    unloads_.clear();
    std::vector<Scene*> scenes = LoadedScenes();
    if (persistent_)
        scenes.push_back(persistent_.get());
    LifeCycle& life = engine_.Life();
    for (Scene* scene : scenes) {
        // More passes for roots that OnDestroy handlers make meanwhile, as an unload makes them.
        for (int pass = 0; pass < 8; ++pass) {
            const std::vector<Ref<GameObject>> roots(scene->RootRefs().begin(), scene->RootRefs().end());
            // The first pass runs unconditionally. A later one runs only if some root is alive
            // with no destruction requested, and the limit of 8 ends the loop even if handlers
            // keep making new roots.
            if (pass > 0 && std::none_of(roots.begin(), roots.end(), [](const Ref<GameObject>& root) {
                    return root && !root->IsDestroyRequested();
                }))
                break;
            life.EndTrees(roots);
        }
        if (scene != persistent_.get())
            Log::Info("[SceneManager] Scene \"{}\" ends with the program", scene->name());
    }
}

void SceneManagerState::DestroyRoots(Scene& scene) {
    // Refs, because an OnDestroy may destroy another root at once; more passes for objects that
    // OnDestroy handlers create in the scene while it goes (they would point at a freed scene).
    // The scene's own references are copied, so the copy reads none of the objects; each is first
    // read when it is destroyed, and the roots a few places ahead are fetched meanwhile.
    constexpr size_t kObjectAhead = 8, kComponentsAhead = 4;
    LifeCycle& life = engine_.Life();
    // The pass limit keeps an OnDestroy that always creates another root from looping for ever.
    for (int pass = 0; pass < 8 && scene.rootCount() > 0; ++pass) {
        std::vector<Ref<GameObject>> roots;
        // The member is left empty while its block is in use, so a nested call made by an
        // OnDestroy gets a vector of its own and does not overwrite this one.
        roots.swap(rootsBuffer_); // reused: a scene of thousands of roots needs no fresh block
        roots.assign(scene.RootRefs().begin(), scene.RootRefs().end());
        const size_t count = roots.size();
        for (size_t i = 0; i < count; ++i) {
            // With 10 roots, step 0 fetches the object of root 8, step 4 its components, and step
            // 8 destroys it. Adding to i, instead of subtracting from count, avoids unsigned
            // wrap-around when there are fewer than 8 roots.
            if (i + kObjectAhead < count)
                if (ObjectHandle* ahead = roots[i + kObjectAhead].RawHandle())
                    GameObject::PrefetchObject(ahead->target);
            if (i + kComponentsAhead < count)
                if (const GameObject* ahead = roots[i + kComponentsAhead].Get())
                    ahead->PrefetchComponents();
            // Null when the root was already destroyed by an earlier one's OnDestroy.
            if (GameObject* root = roots[i].Get())
                life.DestroyNow(root);
        }
        // Clearing keeps the capacity, and the larger of the two blocks is kept for the next call.
        roots.clear();
        if (rootsBuffer_.capacity() < roots.capacity())
            rootsBuffer_.swap(roots);
    }
}

// Handles are handed out in rising order, so a stale one finds nothing: if scene 3 was replaced by
// scene 4, a request for 3 gets null, even if the new scene sits at the old address.
Scene* SceneManagerState::LoadedSceneByHandle(int handle) const {
    for (auto& s : scenes_)
        if (s->handle() == handle && s->isLoaded())
            return s.get();
    return nullptr;
}

// Compares addresses first and reads only scenes from the list, so a pointer to a scene that has
// been freed is not followed.
bool SceneManagerState::IsLoadedScene(const Scene* scene) const {
    return scene && std::any_of(scenes_.begin(), scenes_.end(), [scene](const std::unique_ptr<Scene>& s) {
               return s.get() == scene && s->isLoaded();
           });
}

// --- static access ----------------------------------------------------------------------------

namespace {
// The engine is looked up on each call and not cached, so the static functions follow whichever
// engine is current.
SceneManagerState& State() {
    return Engine::Current().Scenes();
}
} // namespace

Scene* SceneManager::GetActiveScene() {
    return State().ActiveScene();
}
bool SceneManager::SetActiveScene(Scene* scene) {
    return State().SetActiveScene(scene);
}
int SceneManager::sceneCount() {
    return static_cast<int>(State().LoadedScenes().size());
}
// The index is a position among the loaded scenes, not a build index or a handle, and it shifts
// down when an earlier scene is unloaded.
Scene* SceneManager::GetSceneAt(int index) {
    auto scenes = State().LoadedScenes();
    return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[static_cast<size_t>(index)]
                                                                 : nullptr;
}
Scene* SceneManager::GetSceneByName(std::string_view name) {
    return State().SceneByName(name);
}
// When the same file was loaded more than once, the earliest copy is returned.
Scene* SceneManager::GetSceneByBuildIndex(int index) {
    for (Scene* s : State().LoadedScenes())
        if (s->buildIndex() == index)
            return s;
    return nullptr;
}
int SceneManager::sceneCountInBuildSettings() {
    return State().Build().Count();
}
std::string SceneManager::GetScenePathByBuildIndex(int index) {
    return State().Build().PathAt(index);
}

// Uses the same queue as the asynchronous calls, so the old scenes are still there when this
// returns. The flag can be set after queuing because the operation is first looked at in
// EndOfFrame. An unlisted scene gives null and has already been logged.
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (auto op = State().LoadAsync(name, mode))
        op->immediate = true;
}
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    LoadScene(std::to_string(buildIndex), mode);
}
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return State().LoadAsync(name, mode);
}
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return State().LoadAsync(std::to_string(buildIndex), mode);
}
std::shared_ptr<SceneUnloadOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    return State().UnloadAsync(name);
}
std::shared_ptr<SceneUnloadOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    return State().UnloadAsync(scene);
}

// This and the four methods after it fulfil the SceneHost interface by passing the call on to the
// scene, which keeps its own list of roots; the manager's state is not touched.
const std::vector<GameObject*>& SceneManagerState::Roots(const Scene& scene) const {
    return scene.GetRootGameObjects();
}

void SceneManagerState::AddRoot(Scene& scene, GameObject* root) {
    scene.AddRoot(root);
}

void SceneManagerState::RemoveRoot(Scene& scene, GameObject* root) {
    scene.RemoveRoot(root);
}

int SceneManagerState::RootIndex(const Scene& scene, const GameObject* root) const {
    return scene.RootIndex(root);
}

void SceneManagerState::SetRootIndex(Scene& scene, GameObject* root, int index) {
    scene.SetRootIndex(root, index);
}

} // namespace engine
