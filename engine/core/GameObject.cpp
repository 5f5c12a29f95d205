#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/LifeCycle.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) {
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform->gameObject_ = this;
    transform->awoken_ = true;
    components_.push_back(std::move(transform));
    SetName(std::move(name));
    scene_ = scene;
}

GameObject::~GameObject() {
    Detach();
    for (auto& c : components_)
        c->Detach();
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    Engine& engine = Engine::Current();
    if (!scene)
        scene = engine.Scenes().ActiveScene();
    GameObject* object = engine.Adopt(std::make_unique<GameObject>(std::move(name), scene));
    scene->AddRoot(object);
    object->awakeDone_ = true;
    return object;
}

void GameObject::SetName(std::string name) {
    for (auto& c : components_)
        c->Object::SetName(name);
    Object::SetName(std::move(name));
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be between 0 and 31; '" + name() + "' keeps layer " +
                   std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_)
            return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value)
        return;
    bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
    activeSelf_ = value;
    if (!awakeDone_ || !parentActive || !Engine::TryCurrent())
        return;
    if (value)
        Engine::Current().Life().HierarchyActivated(this);
    else
        Engine::Current().Life().HierarchyDeactivated(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->Object::SetName(name());
    components_.push_back(std::move(component));
    if (awakeDone_ && Engine::TryCurrent())
        Engine::Current().Life().ComponentAdded(c);
    return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (&type == &Transform::StaticType()) {
        Log::Error("'" + name() + "' already has a Transform");
        return nullptr;
    }
    auto component = type.Create();
    if (!component) {
        Log::Error("Cannot create a component of type " + type.Name());
        return nullptr;
    }
    return AttachComponent(std::move(component));
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->GetType().IsA(type) && !c->IsDestroyRequested())
            return c.get();
    return nullptr;
}

Component* GameObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (Component* c = GetComponent(type))
        return c;
    for (Transform* child : transform_->Children())
        if (Component* c = child->gameObject()->GetComponentInChildren(type, includeInactive))
            return c;
    return nullptr;
}

void GameObject::SendMessage(Name message, const Value& arg, SendMessageOptions options) {
    bool answered = false;
    if (activeInHierarchy()) {
        // Index loop over a snapshot size: handlers may add components, or destroy this object at
        // once (then the delivery ends).
        Ref<GameObject> alive(this);
        size_t count = components_.size();
        for (size_t i = 0; alive && i < count && i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->IsDestroyRequested())
                continue;
            const Handler* handler = c->GetType().FindHandler(message);
            if (!handler)
                continue;
            answered = true;
            if (!handler->call(*c, arg))
                Log::Error("Message " + message.Str() + " to " + name() + " (" + c->GetType().Name() +
                           "): cannot pass a " + arg.KindName() + " to a parameter of type " +
                           handler->parameterType);
        }
    }
    if (!answered && options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + message.Str() + " has no receiver! (object " + name() + ")");
}

void GameObject::BroadcastMessage(Name message, const Value& arg, SendMessageOptions options) {
    if (!activeInHierarchy()) {
        if (options == SendMessageOptions::RequireReceiver)
            Log::Error("BroadcastMessage " + message.Str() + " has no receiver! (object " + name() + ")");
        return;
    }
    // Collect first: handlers may reparent or destroy.
    std::vector<Ref<GameObject>> targets;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeInHierarchy())
            continue;
        targets.emplace_back(g);
        auto& children = g->transform_->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    bool answered = false;
    for (auto& ref : targets) {
        GameObject* g = ref.Get();
        if (!g)
            continue;
        for (auto& c : g->components_)
            if (c->GetType().FindHandler(message))
                answered = true;
        g->SendMessage(message, arg, SendMessageOptions::DontRequireReceiver);
    }
    if (!answered && options == SendMessageOptions::RequireReceiver)
        Log::Error("BroadcastMessage " + message.Str() + " has no receiver! (object " + name() + ")");
}

namespace {
GameObject* FindInTree(GameObject* g, std::string_view name) {
    // Objects waiting for their destroy at the end of the frame are no longer found.
    if (!g->activeInHierarchy() || g->IsDestroyRequested())
        return nullptr;
    if (g->name() == name)
        return g;
    for (Transform* child : g->transform()->Children())
        if (GameObject* found = FindInTree(child->gameObject(), name))
            return found;
    return nullptr;
}

template <class Visit>
void VisitAll(Visit&& visit) {
    for (Scene* scene : Engine::Current().Scenes().SearchableScenes()) {
        for (GameObject* root : std::vector<GameObject*>(scene->GetRootGameObjects())) {
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                if (!g->IsDestroyRequested())
                    visit(g);
                auto& children = g->transform()->Children();
                for (auto it = children.rbegin(); it != children.rend(); ++it)
                    stack.push_back((*it)->gameObject());
            }
        }
    }
}
} // namespace

GameObject* GameObject::Find(std::string_view name) {
    size_t slash = name.find('/');
    for (Scene* scene : Engine::Current().Scenes().SearchableScenes()) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (root->IsDestroyRequested())
                continue;
            if (slash != std::string_view::npos) {
                if (root->name() != name.substr(0, slash) || !root->activeInHierarchy())
                    continue;
                Transform* t = root->transform()->Find(name.substr(slash + 1));
                if (t && t->gameObject()->activeInHierarchy() && !t->gameObject()->IsDestroyRequested())
                    return t->gameObject();
                continue;
            }
            if (GameObject* found = FindInTree(root, name))
                return found;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    VisitAll([&](GameObject* g) {
        if (!found && g->tag_ == tag && g->activeInHierarchy())
            found = g;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    VisitAll([&](GameObject* g) {
        if (g->tag_ == tag && g->activeInHierarchy())
            out.push_back(g);
    });
    return out;
}

std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive) {
    std::vector<Component*> out;
    VisitAll([&](GameObject* g) {
        if (!includeInactive && !g->activeInHierarchy())
            return;
        // Only the object's state counts: a switched-off component on an active object is found.
        for (auto& c : g->Components())
            if (c->GetType().IsA(type) && !c->IsDestroyRequested())
                out.push_back(c.get());
    });
    return out;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    if (scene_ && !transform_->parent())
        scene_->RemoveRoot(this);
    scene_ = scene;
    for (Transform* child : transform_->Children())
        child->gameObject()->SetSceneRecursive(scene);
}

void Destroy(Object* target, float delay) {
    if (target && Engine::TryCurrent())
        Engine::Current().Life().RequestDestroy(target, delay);
}

void DestroyImmediate(Object* target) {
    if (target && Engine::TryCurrent())
        Engine::Current().Life().DestroyNow(target);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    if (object->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects (" + object->name() + ")");
        return;
    }
    Scene* persistent = Engine::Current().Scenes().PersistentScene();
    if (object->scene() == persistent)
        return;
    object->SetSceneRecursive(persistent);
    persistent->AddRoot(object);
}

} // namespace engine
