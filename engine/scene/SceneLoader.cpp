#include "engine/scene/SceneLoader.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Files.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace engine {

namespace {

/// Reading context of one file: names the file, object, component and field in every error.
class FileContext : public ReadContext {
public:
    explicit FileContext(std::string file) : file_(std::move(file)) {}

    void Error(std::string_view message) override {
        std::string text = "Scene data '" + file_ + "'";
        if (!objectPath.empty())
            text += ", object '" + objectPath + "'";
        if (!component.empty())
            text += ", component '" + component + "'";
        if (!field.empty())
            text += ", field '" + field + "'";
        text += ": ";
        text += message;
        Log::Error(text);
        ++errors;
    }
    void Defer(std::function<void()> fixup) override {
        fixups_.push_back({std::move(fixup), objectPath, component});
    }
    GameObject* FindObject(std::string_view path) override {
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
        for (auto& f : fixups_) {
            objectPath = f.objectPath;
            component = f.component;
            f.run();
        }
        fixups_.clear();
        objectPath.clear();
        component.clear();
        field.clear();
    }

    std::vector<GameObject*> roots;
    std::string objectPath;
    std::string component;
    int errors = 0;

private:
    struct Fixup {
        std::function<void()> run;
        std::string objectPath;
        std::string component;
    };
    std::string file_;
    std::vector<Fixup> fixups_;
};

const std::set<std::string, std::less<>> kNodeKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children", "prefab"};

template <class T>
void ReadNodeValue(const nlohmann::json& node, const char* key, T& out, FileContext& ctx) {
    if (!node.contains(key))
        return;
    ctx.field = key;
    FieldCodec<T>::Read(node[key], out, ctx);
    ctx.field.clear();
}

GameObject* BuildNode(const nlohmann::json& node, FileContext& ctx, Scene* scene, Transform* parent,
                      const std::string& parentPath, int depth);

/// Counts, per type, the components an override list has claimed on a placed prefab.
using Claims = std::map<const TypeInfo*, int>;

/// The n-th component of exactly `type` on the object; null when it has fewer.
Component* NthOfType(GameObject* object, const TypeInfo& type, int n) {
    for (auto& c : object->Components())
        if (&c->GetType() == &type && !c->IsDestroyRequested() && n-- == 0)
            return c.get();
    return nullptr;
}

/// Reads one component entry; on a placed prefab (`claims` set) an entry of a type the prefab has
/// overrides that component's fields instead of adding another.
void ReadComponent(const nlohmann::json& data, GameObject* object, FileContext& ctx, Claims* claims) {
    ctx.component.clear();
    if (!data.is_object() || !data.contains("type") || !data["type"].is_string()) {
        ctx.field = "type";
        ctx.Error("a component needs its type name as a string");
        ctx.field.clear();
        return;
    }
    std::string typeName = data["type"].get<std::string>();
    ctx.component = typeName;
    const TypeInfo* type = TypeInfo::Find(typeName);
    if (!type || !type->CanCreate()) {
        ctx.Error("unknown component type");
        ctx.component.clear();
        return;
    }
    Component* component = nullptr;
    if (type == &Transform::StaticType())
        component = object->transform();
    else if (claims)
        component = NthOfType(object, *type, (*claims)[type]++);
    if (!component)
        component = object->AddComponent(*type);
    if (!component) {
        ctx.component.clear();
        return;
    }
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type")
            continue;
        ctx.field = key;
        if (key == "enabled") {
            bool enabled = true;
            if (FieldCodec<bool>::Read(it.value(), enabled, ctx))
                component->SetEnabled(enabled);
            continue;
        }
        const FieldInfo* field = type->FindField(key);
        if (!field) {
            ctx.Error("unknown field");
            continue;
        }
        field->read(it.value(), *component, ctx);
    }
    ctx.field.clear();
    ctx.component.clear();
}

void ApplyNode(const nlohmann::json& node, GameObject* object, FileContext& ctx, const std::string& path,
               int depth, bool placedPrefab) {
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!kNodeKeys.count(it.key())) {
            ctx.field = it.key();
            ctx.Error("unknown key of an object");
        }
    ctx.field.clear();
    std::string tag = object->tag();
    ReadNodeValue(node, "tag", tag, ctx);
    object->SetTag(tag);
    int layer = object->layer();
    ReadNodeValue(node, "layer", layer, ctx);
    object->SetLayer(layer);
    Transform* t = object->transform();
    Vector3 position = t->localPosition();
    ReadNodeValue(node, "position", position, ctx);
    t->SetLocalPosition(position);
    Quaternion rotation = t->localRotation();
    ReadNodeValue(node, "rotation", rotation, ctx);
    t->SetLocalRotation(rotation);
    Vector3 scale = t->localScale();
    ReadNodeValue(node, "scale", scale, ctx);
    t->SetLocalScale(scale);
    bool active = object->activeSelf();
    ReadNodeValue(node, "active", active, ctx);
    object->SetActive(active);

    if (node.contains("components")) {
        if (!node["components"].is_array()) {
            ctx.field = "components";
            ctx.Error("expected an array of components");
            ctx.field.clear();
        } else {
            Claims claims;
            for (const auto& c : node["components"])
                ReadComponent(c, object, ctx, placedPrefab ? &claims : nullptr);
        }
    }
    if (node.contains("children")) {
        if (!node["children"].is_array()) {
            ctx.field = "children";
            ctx.Error("expected an array of objects");
            ctx.field.clear();
        } else {
            for (const auto& child : node["children"])
                BuildNode(child, ctx, object->scene(), t, path, depth + 1);
        }
    }
}

GameObject* BuildPrefabTree(const Prefab& prefab, Scene* scene, Transform* parent, int depth);

GameObject* BuildNode(const nlohmann::json& node, FileContext& ctx, Scene* scene, Transform* parent,
                      const std::string& parentPath, int depth) {
    if (depth > 64) {
        ctx.Error("objects are nested too deeply (or a prefab contains itself)");
        return nullptr;
    }
    if (!node.is_object()) {
        ctx.objectPath = parentPath;
        ctx.Error("an object must be a JSON object, got " + detail::JsonKind(node));
        return nullptr;
    }
    std::string name = "GameObject";
    GameObject* object = nullptr;
    if (node.contains("prefab")) {
        // Errors name the object by the name the node gives it, when it gives one.
        const nlohmann::json* given =
            node.contains("name") && node["name"].is_string() ? &node["name"] : nullptr;
        ctx.objectPath =
            given ? (parentPath.empty() ? "" : parentPath + "/") + given->get<std::string>() : parentPath;
        ctx.field = "prefab";
        std::string prefabPath;
        bool readable = FieldCodec<std::string>::Read(node["prefab"], prefabPath, ctx);
        auto prefab = prefabPath.empty() ? nullptr : Assets::Load<Prefab>(prefabPath);
        if (!prefab) {
            if (readable)
                ctx.Error("prefab '" + prefabPath + "' could not be loaded");
            ctx.field.clear();
            return nullptr;
        }
        ctx.field.clear();
        object = BuildPrefabTree(*prefab, scene, parent, depth + 1);
        if (!object)
            return nullptr;
        name = object->name();
    }
    if (node.contains("name")) {
        if (node["name"].is_string())
            name = node["name"].get<std::string>();
        else {
            ctx.objectPath = parentPath;
            ctx.field = "name";
            ctx.Error("expected string, got " + detail::JsonKind(node["name"]));
            ctx.field.clear();
        }
    }
    if (!object) {
        object = Engine::Current().Adopt(std::make_unique<GameObject>(name, scene));
        if (parent)
            object->transform()->SetParent(parent, false);
        else if (scene)
            scene->AddRoot(object);
    }
    object->SetName(name);
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx.objectPath = path;
    if (!parent)
        ctx.roots.push_back(object);
    ApplyNode(node, object, ctx, path, depth, node.contains("prefab"));
    return object;
}

GameObject* BuildPrefabTree(const Prefab& prefab, Scene* scene, Transform* parent, int depth) {
    FileContext ctx(prefab.File());
    GameObject* root = BuildNode(prefab.Root(), ctx, scene, nullptr, "", depth);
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

} // namespace

std::vector<GameObject*> SceneLoader::BuildScene(const nlohmann::json& objects, const std::string& file,
                                                 Scene* scene) {
    FileContext ctx(file);
    if (!objects.is_array()) {
        ctx.field = "objects";
        ctx.Error("expected an array of objects");
        return {};
    }
    for (const auto& node : objects)
        BuildNode(node, ctx, scene, nullptr, "", 0);
    ctx.RunFixups();
    return ctx.roots;
}

GameObject* SceneLoader::BuildPrefab(const Prefab& prefab, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : Engine::Current().Scenes().ActiveScene();
    GameObject* root = BuildPrefabTree(prefab, scene, nullptr, 0);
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

bool SceneLoader::ReadSceneFile(const std::string& file, nlohmann::json& out) {
    auto text = Files::ReadAllText(file);
    if (!text.ok()) {
        Log::Error("Scene data '" + file + "': " + text.error().message);
        return false;
    }
    try {
        out = nlohmann::json::parse(text.value());
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's message gives the line and column.
        Log::Error("Scene data '" + file + "': malformed JSON: " + e.what());
        return false;
    }
    if (!out.is_object()) {
        Log::Error("Scene data '" + file + "': expected a JSON object {\"objects\": [...]}, got " +
                   detail::JsonKind(out));
        return false;
    }
    if (!out.contains("objects"))
        out["objects"] = nlohmann::json::array();
    return true;
}

} // namespace engine
