#include "engine/scene/SceneLoader.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LifeCycle.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Files.h"
#include "engine/scene/DataError.h"
#include "engine/scene/NodePlan.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace engine {

namespace {

size_t objectLimit = SceneLoader::kDefaultObjectLimit;

/// Objects built between two looks at whether the program was asked to stop.
constexpr size_t kObjectsBetweenStopChecks = 256;

/// What one scene load or one Instantiate of a prefab may build, shared by every file it reads:
/// a bound on the objects and on the components (a collider each is as many inserts into the
/// physics world), so data that multiplies itself cannot exhaust memory, and the prefabs being
/// built, so a prefab that places itself is refused instead of recursing. A scene load also ends
/// early when the program is asked to stop.
struct BuildBudget {
    size_t created = 0;
    bool overLimit = false;
    size_t components = 0;
    bool overComponentLimit = false;
    /// Set for a scene load: it looks at a stop request every few objects.
    bool mayStop = false;
    bool stopped = false;
    std::vector<const Prefab*> building;
    std::set<const Prefab*> cyclesReported;
    /// Components with required fields, checked once the whole load has set its fields.
    struct Built {
        Component* component;
        std::string file;
        std::string objectPath;
    };
    std::vector<Built> withRequiredFields;
};

void LogDataError(std::string_view file, std::string_view objectPath, std::string_view component,
                  std::string_view field, std::string_view message) {
    Log::Error(DataErrorText("Scene data", file, {objectPath, component, field}, message));
}

/// Reports every required field the load left unset, once, after the file's and the placed
/// prefabs' references are resolved and overrides applied.
void ReportUnsetRequired(const BuildBudget& budget) {
    for (const auto& built : budget.withRequiredFields) {
        const TypeInfo& type = built.component->GetType();
        for (const FieldInfo* f : type.RequiredFields())
            if (!f->isSet(*built.component))
                LogDataError(built.file, built.objectPath, type.Name(), f->name, "required but not set");
    }
}

/// Reading context of one file: names the file, object, component and field in every error.
class FileContext : public ReadContext {
public:
    FileContext(std::string file, BuildBudget& shared) : budget(shared), file_(std::move(file)) {}

    void Error(std::string_view message) override {
        LogDataError(file_, objectPath, component, field, message);
        ++errors;
    }
    /// Keeps a component built here for the check of its required fields.
    void NoteRequiredFields(Component* c) { budget.withRequiredFields.push_back({c, file_, objectPath}); }
    void Defer(std::function<void()> fixup) override {
        const size_t place = PlaceNow();
        fixups_.push_back({std::move(fixup), {}, {}, {}, nullptr, nullptr, place});
    }
    void DeferLookup(const Lookup& lookup) override {
        // Kept as a record, with the field it names: most deferred work is references. Its texts
        // go into one buffer, not a string each.
        const size_t place = PlaceNow();
        fixups_.push_back({{}, Keep(lookup.path), Keep(lookup.component), Keep(field), lookup.out, lookup.found, place});
    }
    GameObject* FindObject(std::string_view path) override {
        // The references a file's fixups resolve mostly name children of one parent after another
        // (a panel's buttons, a list's entries): the parent found for the last such path is kept
        // while nothing that decides what a walk answers has changed, and only the last name is
        // looked for among its children. The parent is the first object of its path, as a walk
        // finds it, so a child found there is the walk's answer; a parent without the child is
        // walked as before, since a later object of the parent's path may have it.
        const size_t last = path.rfind('/');
        if (!fixing_ || last == std::string_view::npos)
            return FindFirst(path);
        const std::string_view parentPath = path.substr(0, last);
        const std::string_view name = path.substr(last + 1);
        const std::uint64_t generation = GameObject::HierarchyGeneration();
        if (parent_.generation != generation || parent_.roots != roots.size() || parent_.path != parentPath) {
            parent_.object = FindFirst(parentPath);
            parent_.path.assign(parentPath);
            parent_.generation = generation;
            parent_.roots = roots.size();
        }
        if (!parent_.object)
            return nullptr; // no object has the parent's path, so none has this one
        for (Transform* child : parent_.object->transform()->Children())
            if (child->gameObject()->name() == name)
                return child->gameObject();
        return FindFirst(path);
    }
    /// The first object of `path` in the order of the roots and their children.
    GameObject* FindFirst(std::string_view path) const {
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (GameObject* root : roots) {
            if (root->name() != first)
                continue;
            if (slash == std::string_view::npos)
                return root;
            if (Transform* t = root->transform()->Find(path.substr(slash + 1)))
                return t->gameObject();
        }
        return nullptr;
    }
    std::shared_ptr<Asset> LoadAsset(std::string_view path) override { return Assets::LoadRaw(path); }

    void RunFixups() {
        fixing_ = true;
        parent_.object = nullptr;
        parent_.roots = std::numeric_limits<size_t>::max(); // nothing kept from an earlier run
        size_t place = std::numeric_limits<size_t>::max();
        for (auto& f : fixups_) {
            if (f.place != place) { // fixups of one component lie together and share its place
                place = f.place;
                objectPath = View(places_[place].objectPath);
                component = places_[place].component;
            }
            if (f.run) {
                f.run();
            } else {
                field = View(f.field);
                RunLookup({View(f.path), View(f.component), f.out, f.found});
            }
        }
        fixing_ = false;
        fixups_.clear();
        places_.clear();
        texts_.clear();
        objectPath.clear();
        component = {};
        field.clear();
    }

    BuildBudget& budget;
    std::vector<GameObject*> roots;
    std::string objectPath;
    /// The path of the object being built, which its children's paths extend.
    std::string buildPath;
    /// A type's own name (or a name of the data, for an error told at once): views, as every
    /// component read names one.
    std::string_view component;
    int errors = 0;

private:
    /// A text of deferred work, kept in `texts_` until the fixups have run.
    struct Text {
        size_t at = 0;
        size_t size = 0;
    };
    Text Keep(std::string_view text) {
        const Text kept{texts_.size(), text.size()};
        texts_.append(text);
        return kept;
    }
    std::string_view View(Text text) const { return std::string_view(texts_).substr(text.at, text.size); }
    /// Where deferred work was asked for, named in its errors.
    struct Place {
        Text objectPath;
        std::string_view component; // a type's name, which outlives every load
    };
    /// Either work of its own (`run`) or a reference to look up, with the field it is read for.
    struct Fixup {
        std::function<void()> run;
        Text path;
        Text component;
        Text field;
        void* out;
        FoundObject found;
        size_t place;
    };
    /// The place deferred work is asked for now. The references of one component share the names
    /// the errors give, kept once.
    size_t PlaceNow() {
        if (places_.empty() || View(places_.back().objectPath) != objectPath || places_.back().component != component)
            places_.push_back({Keep(objectPath), component});
        return places_.size() - 1;
    }
    /// The parent of the last child path looked up while the fixups run (see FindObject).
    struct KeptParent {
        std::string path;
        GameObject* object = nullptr;
        std::uint64_t generation = 0;
        size_t roots = std::numeric_limits<size_t>::max();
    };
    bool fixing_ = false;
    KeptParent parent_;
    std::string file_;
    /// The texts of the deferred work, one after another.
    std::string texts_;
    std::vector<Place> places_;
    std::vector<Fixup> fixups_;
};

using Json = nlohmann::json;
using Keys = NodePlan;

template <class T>
bool ReadNodeValue(const DataValue* value, const char* key, T& out, FileContext& ctx) {
    if (!value)
        return false;
    ctx.field = key;
    bool ok = FieldCodec<T>::Read(*value, out, ctx);
    ctx.field.clear();
    return ok;
}

// Beyond these a pose is no place in a level, and products of a few levels of parents overflow.
constexpr float kMaxPoseValue = 1e9f; // metres, and scale factors

/// Reads a pose value of the node's transform; a value out of bounds is one error and the
/// transform keeps what it had.
void ReadPose(const DataValue* given, const char* key, Vector3& out, float bound, FileContext& ctx) {
    ctx.component = "Transform";
    Vector3 value = out;
    if (ReadNodeValue(given, key, value, ctx)) {
        if (std::abs(value.x) <= bound && std::abs(value.y) <= bound && std::abs(value.z) <= bound)
            out = value;
        else {
            ctx.field = key;
            ctx.Error("values must lie within +/-" + nlohmann::json(bound).dump());
            ctx.field.clear();
        }
    }
    ctx.component = {};
}

GameObject* BuildNode(const NodePlan& plan, const NodePlan::Node& node, FileContext& ctx, Scene* scene,
                      Transform* parent, int depth);

/// Counts, per type, the components an override list has claimed on a placed prefab.
using Claims = std::map<const TypeInfo*, int>;

/// The n-th component of exactly `type` on the object; null when it has fewer.
Component* NthOfType(GameObject* object, const TypeInfo& type, int n) {
    for (auto& c : object->Components())
        if (&c->GetType() == &type && !c->IsDestroyRequested() && n-- == 0)
            return c.get();
    return nullptr;
}

/// Builds one component entry; on a placed prefab (`claims` set) an entry of a type the prefab has
/// overrides that component's fields instead of adding another.
void ReadComponent(const NodePlan& plan, const NodePlan::Component& entry, GameObject* object, FileContext& ctx,
                   Claims* claims) {
    using Kind = NodePlan::Component::Kind;
    ctx.component = {};
    if (entry.kind == Kind::NoTypeName) {
        ctx.field = "type";
        ctx.Error("a component needs its type name as a string");
        ctx.field.clear();
        return;
    }
    // Deferred work keeps the name: a known type's own, which outlives the data.
    ctx.component = entry.kind == Kind::Known ? std::string_view(entry.type->Name()) : entry.typeName;
    if (entry.kind == Kind::UnknownType) {
        ctx.Error("unknown component type");
        ctx.component = {};
        return;
    }
    const TypeInfo* type = entry.type;
    Component* component = nullptr;
    if (type == &Transform::StaticType())
        component = object->transform();
    else if (claims)
        component = NthOfType(object, *type, (*claims)[type]++);
    if (!component) {
        if (ctx.budget.components >= objectLimit) {
            if (!ctx.budget.overComponentLimit) {
                ctx.budget.overComponentLimit = true;
                ctx.Error("more than " + std::to_string(objectLimit) +
                          " components in one load; the rest are not added");
            }
            ctx.component = {};
            return;
        }
        ++ctx.budget.components;
        component = object->AddComponent(*type);
        if (component && !type->RequiredFields().empty())
            ctx.NoteRequiredFields(component);
    }
    if (!component) {
        ctx.component = {};
        return;
    }
    using Member = NodePlan::Member;
    for (std::uint32_t i = 0; i < entry.memberCount; ++i) {
        const Member& m = plan.MemberOf(entry, i);
        ctx.field = m.key;
        switch (m.kind) {
        case Member::Kind::Enabled: {
            bool enabled = true;
            if (FieldCodec<bool>::Read(m.value, enabled, ctx))
                component->SetEnabled(enabled);
            break;
        }
        case Member::Kind::Unknown:
            ctx.Error("unknown field");
            break;
        case Member::Kind::Field:
            m.field->read(m.value, *component, ctx);
            break;
        }
    }
    ctx.field.clear();
    ctx.component = {};
}

void ApplyNode(const NodePlan& plan, const NodePlan::Node& node, GameObject* object, FileContext& ctx,
               int depth, bool placedPrefab) {
    for (std::uint32_t i = 0; i < node.unknownKeyCount; ++i) {
        ctx.field = plan.UnknownKey(node, i);
        ctx.Error("unknown key of an object");
    }
    ctx.field.clear();
    std::string tag = object->tag();
    ReadNodeValue(node[Keys::kTag], "tag", tag, ctx);
    object->SetTag(tag);
    int layer = object->layer();
    if (ReadNodeValue(node[Keys::kLayer], "layer", layer, ctx)) {
        if (layer >= 0 && layer <= 31)
            object->SetLayer(layer);
        else {
            ctx.field = "layer";
            ctx.Error("A layer must be between 0 and 31; '" + object->name() + "' keeps layer " +
                      std::to_string(object->layer()));
            ctx.field.clear();
        }
    }
    Transform* t = object->transform();
    Vector3 position = t->localPosition();
    ReadPose(node[Keys::kPosition], "position", position, kMaxPoseValue, ctx);
    t->SetLocalPosition(position);
    Quaternion rotation = t->localRotation();
    ctx.component = "Transform";
    if (ReadNodeValue(node[Keys::kRotation], "rotation", rotation, ctx))
        t->SetLocalRotation(rotation);
    ctx.component = {};
    Vector3 scale = t->localScale();
    ReadPose(node[Keys::kScale], "scale", scale, kMaxPoseValue, ctx);
    t->SetLocalScale(scale);
    bool active = object->activeSelf();
    ReadNodeValue(node[Keys::kActive], "active", active, ctx);
    object->SetActive(active);

    if (node.components == NodePlan::List::NotArray) {
        ctx.field = "components";
        ctx.Error("expected an array of components");
        ctx.field.clear();
    } else if (node.components == NodePlan::List::Array) {
        Claims claims;
        for (std::uint32_t i = 0; i < node.componentCount; ++i)
            ReadComponent(plan, plan.ComponentOf(node, i), object, ctx, placedPrefab ? &claims : nullptr);
    }
    if (node.children == NodePlan::List::NotArray) {
        ctx.field = "children";
        ctx.Error("expected an array of objects");
        ctx.field.clear();
    } else if (node.children == NodePlan::List::Array) {
        for (std::uint32_t i = 0; i < node.childCount; ++i)
            BuildNode(plan, plan.Child(node, i), ctx, object->scene(), t, depth + 1);
    }
}

GameObject* BuildPrefabTree(const Prefab& prefab, Scene* scene, Transform* parent, int depth,
                            BuildBudget& budget);

/// Builds one node under `parent`; the context's path is the parent's on entry and again on return.
GameObject* BuildNode(const NodePlan& plan, const NodePlan::Node& node, FileContext& ctx, Scene* scene,
                      Transform* parent, int depth) {
    const std::string& parentPath = ctx.buildPath; // until this node's name is added to it below
    if (depth > NodePlan::kMaxDepth || node.tooDeep) {
        ctx.Error("objects are nested too deeply (or a prefab contains itself)");
        return nullptr;
    }
    if (!node.isObject) {
        ctx.objectPath = parentPath;
        ctx.Error("an object must be a JSON object, got " + detail::JsonKind(node.data));
        return nullptr;
    }
    std::string name = "GameObject";
    GameObject* object = nullptr;
    const DataValue* prefabKey = node[Keys::kPrefab];
    const DataValue* nameKey = node[Keys::kName];
    const bool placesPrefab = prefabKey != nullptr;
    if (placesPrefab) {
        // Errors name the object by the name the node gives it, when it gives one.
        const DataValue* given = nameKey && nameKey->IsString() ? nameKey : nullptr;
        ctx.objectPath =
            given ? (parentPath.empty() ? "" : parentPath + "/") + std::string(given->AsString()) : parentPath;
        ctx.field = "prefab";
        std::string prefabPath;
        bool readable = FieldCodec<std::string>::Read(*prefabKey, prefabPath, ctx);
        auto prefab = prefabPath.empty() ? nullptr : Assets::Load<Prefab>(prefabPath);
        if (!prefab) {
            if (readable)
                ctx.Error("prefab '" + prefabPath + "' could not be loaded");
            ctx.field.clear();
            return nullptr;
        }
        ctx.field.clear();
        auto& building = ctx.budget.building;
        if (std::find(building.begin(), building.end(), prefab.get()) != building.end()) {
            if (ctx.budget.cyclesReported.insert(prefab.get()).second)
                ctx.Error("prefab '" + prefabPath + "' places itself; it is not placed inside itself");
            ctx.field.clear();
            return nullptr;
        }
        object = BuildPrefabTree(*prefab, scene, parent, depth + 1, ctx.budget);
        if (!object)
            return nullptr;
        name = object->name();
    }
    if (nameKey) {
        if (nameKey->IsString())
            name = nameKey->AsString();
        else {
            ctx.objectPath = parentPath;
            ctx.field = "name";
            ctx.Error("expected string, got " + detail::JsonKind(*nameKey));
            ctx.field.clear();
        }
    }
    if (!object) {
        if (ctx.budget.stopped)
            return nullptr;
        if (ctx.budget.mayStop && ctx.budget.created % kObjectsBetweenStopChecks == 0 &&
            Engine::Current().StopRequested()) {
            ctx.budget.stopped = true;
            return nullptr;
        }
        if (ctx.budget.created >= objectLimit) {
            if (!ctx.budget.overLimit) {
                ctx.budget.overLimit = true;
                ctx.objectPath = parentPath;
                ctx.Error("more than " + std::to_string(objectLimit) +
                          " objects in one load; the rest are not built");
            }
            return nullptr;
        }
        ++ctx.budget.created;
        object = Engine::Current().Adopt(std::make_unique<GameObject>(std::move(name), scene));
        if (parent)
            object->transform()->SetParent(parent, false);
        else if (scene)
            scene->AddRoot(object);
    }
    if (placesPrefab) // an object made here has its name already
        object->SetName(std::move(name));
    // Every object of every load names its path: added to the parent's in one buffer for the
    // children to add to in turn, and taken off again once they are built.
    const size_t parentLength = ctx.buildPath.size();
    if (parentLength != 0)
        ctx.buildPath += '/';
    ctx.buildPath += object->name(); // the name is the object's from here on
    ctx.objectPath = ctx.buildPath;
    if (!parent)
        ctx.roots.push_back(object);
    ApplyNode(plan, node, object, ctx, depth, placesPrefab);
    ctx.buildPath.resize(parentLength);
    return object;
}

GameObject* BuildPrefabTree(const Prefab& prefab, Scene* scene, Transform* parent, int depth,
                            BuildBudget& budget) {
    FileContext ctx(prefab.File(), budget);
    if (!prefab.Plan()) {
        auto plan = std::make_shared<NodePlan>();
        plan->Plan(prefab.Root());
        prefab.KeepPlan(std::move(plan));
    }
    const NodePlan& plan = *prefab.Plan();
    budget.building.push_back(&prefab);
    GameObject* root = BuildNode(plan, plan.Root(), ctx, scene, nullptr, depth);
    budget.building.pop_back();
    if (!budget.stopped) // a stopped load goes whole; what it left out is not reported
        ctx.RunFixups();
    if (root && parent)
        root->transform()->SetParent(parent, false);
    return root;
}

GameObject* CloneNode(const GameObject* original, Scene* scene, Transform* parent,
                      std::map<const Object*, Object*>& map) {
    GameObject* copy = Engine::Current().Adopt(std::make_unique<GameObject>(original->name(), scene));
    if (parent)
        copy->transform()->SetParent(parent, false);
    else if (scene)
        scene->AddRoot(copy);
    copy->SetTag(original->tag());
    copy->SetLayer(original->layer());
    copy->SetActive(original->activeSelf());
    const Transform* from = original->transform();
    Transform* to = copy->transform();
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    map[original] = copy;
    map[from] = to;
    for (auto& c : original->Components()) {
        if (c.get() == from || c->IsDestroyRequested())
            continue;
        const TypeInfo& type = c->GetType();
        Component* cc = type.CanCreate() ? copy->AddComponent(type) : nullptr;
        if (!cc) {
            Log::Error("Instantiate: cannot copy component " + type.Name() + " of '" + original->name() +
                       "'");
            continue;
        }
        for (const FieldInfo* f : type.AllFields())
            f->copy(*c, *cc);
        cc->SetEnabled(c->enabled());
        map[c.get()] = cc;
    }
    for (Transform* child : from->Children())
        CloneNode(child->gameObject(), scene, to, map);
    return copy;
}

void RemapTree(GameObject* copy, const RemapFn& fn) {
    for (auto& c : copy->Components())
        for (const FieldInfo* f : c->GetType().AllFields())
            f->remap(*c, fn);
    for (Transform* child : copy->transform()->Children())
        RemapTree(child->gameObject(), fn);
}

/// A load that a stop request ended builds nothing: what it built goes again, never awake, and
/// its references and required fields are not looked at (they would only report what is missing).
bool EndStoppedLoad(const BuildBudget& budget, const FileContext& ctx, const std::string& file) {
    if (!budget.stopped)
        return false;
    Log::Warning("Scene '{}': the load stopped after {} objects, as the program is stopping", file,
                 budget.created);
    for (GameObject* root : ctx.roots)
        Engine::Current().Life().DestroyNow(root);
    return true;
}

} // namespace

void SceneLoader::SetObjectLimit(size_t limit) {
    objectLimit = limit;
}

std::vector<GameObject*> SceneLoader::BuildScene(const nlohmann::json& objects, const std::string& file,
                                                 Scene* scene) {
    BuildBudget budget;
    budget.mayStop = true;
    FileContext ctx(file, budget);
    if (!objects.is_array()) {
        ctx.field = "objects";
        ctx.Error("expected an array of objects");
        return {};
    }
    NodePlan plan;
    for (const auto& node : objects) {
        plan.Plan(DataValue(node));
        BuildNode(plan, plan.Root(), ctx, scene, nullptr, 0);
    }
    if (EndStoppedLoad(budget, ctx, file))
        return {};
    ctx.RunFixups();
    ReportUnsetRequired(budget);
    return ctx.roots;
}

GameObject* SceneLoader::BuildPrefab(const Prefab& prefab, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : Engine::Current().Scenes().ActiveScene();
    BuildBudget budget;
    GameObject* root = BuildPrefabTree(prefab, scene, nullptr, 0, budget);
    ReportUnsetRequired(budget);
    if (root && parent)
        root->transform()->SetParent(parent, false);
    return root;
}

GameObject* SceneLoader::CloneTree(const GameObject* original, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : Engine::Current().Scenes().ActiveScene();
    std::map<const Object*, Object*> map;
    GameObject* copy = CloneNode(original, scene, nullptr, map);
    RemapTree(copy, [&map](Object* o) -> Object* {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    });
    if (parent)
        copy->transform()->SetParent(parent, false);
    return copy;
}

std::vector<GameObject*> SceneLoader::BuildSceneText(const std::string& text, const std::string& file,
                                                     Scene* scene, bool& readable) {
    BuildBudget budget;
    budget.mayStop = true;
    FileContext ctx(file, budget);
    SceneText::Shape shape;
    // One plan serves each entry in turn: each is read once, built, and its plan's memory reused.
    NodePlan plan;
    auto build = [&](const DataValue& node) {
        plan.Plan(node);
        BuildNode(plan, plan.Root(), ctx, scene, nullptr, 0);
    };
    std::string fault = SceneText::ForEachObject(
        text, build, [&](const Json& node) { build(DataValue(node)); }, shape);
    readable = fault.empty();
    if (!readable) {
        // A file that is not whole JSON loads nothing: what was built before the fault goes again,
        // never awake, so no handler of it has run.
        Log::Error(DataErrorText("Scene data", file, {}, fault));
        for (GameObject* root : ctx.roots)
            Engine::Current().Life().DestroyNow(root);
        return {};
    }
    if (shape.hasObjects && !shape.objectsKind.empty()) {
        ctx.field = "objects";
        ctx.Error("expected an array of objects");
        return {};
    }
    if (EndStoppedLoad(budget, ctx, file))
        return {};
    ctx.RunFixups();
    ReportUnsetRequired(budget);
    return ctx.roots;
}

bool SceneLoader::ReadSceneText(const std::string& file, std::string& out) {
    auto text = Files::ReadRegularFile(file, kMaxSceneBytes);
    if (!text.ok()) {
        Log::Error(DataErrorText("Scene data", file, {}, text.error().message));
        return false;
    }
    out = std::move(text).value();
    return true;
}

} // namespace engine
