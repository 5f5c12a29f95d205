#include "engine/core/LifeCycle.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Invoker.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

namespace {
bool Wants(const Component* c, int tick) {
    const TypeInfo& t = c->GetType();
    switch (tick) {
    case LifeCycle::UpdateTick:
        return t.WantsUpdate();
    case LifeCycle::LateUpdateTick:
        return t.WantsLateUpdate();
    default:
        return t.WantsFixedUpdate();
    }
}
} // namespace

void LifeCycle::Activate(GameObject* root) {
    AwakeAndEnable(root);
}

void LifeCycle::AwakeAndEnable(GameObject* object) {
    object->awakeDone_ = true;
    if (!object->activeInHierarchy())
        return; // woken when first activated
    // Index loops: a component may add components or children while it wakes.
    for (size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->IsDestroyRequested())
            continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->IsDestroyRequested() && object->activeInHierarchy())
            Enable(c);
    }
    Transform* t = object->transform_;
    for (size_t i = 0; i < t->children_.size(); ++i)
        AwakeAndEnable(t->children_[i]->gameObject());
}

void LifeCycle::HierarchyActivated(GameObject* object) {
    if (!object->activeSelf())
        return;
    AwakeAndEnable(object);
}

void LifeCycle::HierarchyDeactivated(GameObject* object) {
    for (auto& c : object->components_) {
        if (c->enabledCalled_)
            Disable(c.get());
        // Routines stop when their object goes inactive.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            Engine::Current().Routines().StopAll(b);
    }
    for (Transform* child : object->transform_->children_)
        if (child->gameObject()->activeSelf())
            HierarchyDeactivated(child->gameObject());
}

void LifeCycle::ComponentEnabled(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (!c->enabledCalled_ && c->enabled_)
        Enable(c);
}

void LifeCycle::ComponentDisabled(Component* c) {
    if (c->enabledCalled_)
        Disable(c);
}

void LifeCycle::ComponentAdded(Component* c) {
    GameObject* object = c->gameObject();
    if (!object->awakeDone_ || !object->activeInHierarchy())
        return;
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && !c->IsDestroyRequested())
        Enable(c);
}

void LifeCycle::Enable(Component* c) {
    c->enabledCalled_ = true;
    c->OnEnable();
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.emplace_back(c);
    }
    Register(c);
}

void LifeCycle::Disable(Component* c) {
    c->enabledCalled_ = false;
    Unregister(c);
    c->OnDisable();
}

void LifeCycle::Register(Component* c) {
    for (int tick = 0; tick < 3; ++tick) {
        if (!Wants(c, tick) || c->tickSlots_[tick] >= 0)
            continue;
        c->tickSlots_[tick] = static_cast<int>(ticks_[tick].size());
        ticks_[tick].push_back(c);
    }
}

void LifeCycle::Unregister(Component* c) {
    for (int tick = 0; tick < 3; ++tick) {
        int slot = c->tickSlots_[tick];
        if (slot < 0)
            continue;
        ticks_[tick][slot] = nullptr;
        c->tickSlots_[tick] = -1;
        compact_[tick] = true;
    }
}

void LifeCycle::RunStarts() {
    // Components enabled by a Start call start in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (!c)
            continue;
        c->startQueued_ = false;
        if (c->started_ || c->IsDestroyRequested() || !c->enabledCalled_)
            continue;
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

void LifeCycle::RunTick(Tick tick) {
    auto& list = ticks_[tick];
    size_t count = list.size(); // components registered during the pass tick from the next one
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || c->IsDestroyRequested())
            continue;
        switch (tick) {
        case UpdateTick:
            c->Update();
            break;
        case LateUpdateTick:
            c->LateUpdate();
            break;
        case FixedUpdateTick:
            c->FixedUpdate();
            break;
        }
    }
    if (compact_[tick]) {
        compact_[tick] = false;
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->tickSlots_[tick] = static_cast<int>(i);
    }
}

size_t LifeCycle::TickCount(Tick tick) const {
    return static_cast<size_t>(
        std::count_if(ticks_[tick].begin(), ticks_[tick].end(), [](Component* c) { return c; }));
}

void LifeCycle::MarkTree(GameObject* object) {
    object->MarkDestroyRequested();
    for (auto& c : object->components_)
        c->MarkDestroyRequested();
    for (Transform* child : object->transform_->children_)
        MarkTree(child->gameObject());
}

void LifeCycle::RequestDestroy(Object* target, double delay) {
    if (!target)
        return;
    if (delay > 0) {
        delayed_.push_back({Ref<Object>(target), Time::timeAsDouble() + delay});
        return;
    }
    if (target->IsDestroyRequested())
        return;
    if (auto* object = dynamic_cast<GameObject*>(target))
        MarkTree(object);
    else if (dynamic_cast<Transform*>(target))
        Log::Error("Destroying the transform component is not allowed; destroy its object instead.");
    else
        target->MarkDestroyRequested();
    if (!dynamic_cast<Transform*>(target))
        destroyQueue_.emplace_back(target);
}

void LifeCycle::FlushDestroys() {
    double now = Time::timeAsDouble();
    for (size_t i = 0; i < delayed_.size();) {
        if (delayed_[i].due <= now) {
            Object* target = delayed_[i].target.Get();
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
            if (target)
                RequestDestroy(target, 0);
        } else {
            ++i;
        }
    }
    // OnDestroy handlers may request more destroys; run until the queue is empty.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue)
            if (Object* target = ref.Get())
                DestroyNow(target);
    }
}

void LifeCycle::DestroyNow(Object* target) {
    if (!target)
        return;
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        MarkTree(object);
        DestroyObjectTree(object);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c))
            return;
        c->MarkDestroyRequested();
        GameObject* owner = c->gameObject();
        DestroyComponent(c);
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
        }
    }
}

void LifeCycle::DestroyComponent(Component* c) {
    if (c->enabledCalled_)
        Disable(c);
    else
        Unregister(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        Engine::Current().Invokes().CancelAll(b);
        Engine::Current().Routines().StopAll(b);
    }
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    c->Detach();
}

void LifeCycle::DestroyObjectTree(GameObject* object) {
    // Children first is what callers rarely rely on; parents first matches the usual engines:
    // the object's own components see their children still alive in OnDestroy.
    for (auto& c : object->components_)
        DestroyComponent(c.get());
    while (!object->transform_->children_.empty())
        DestroyObjectTree(object->transform_->children_.back()->gameObject());
    object->transform_->SetParent(nullptr, false);
    object->SetSceneRecursive(nullptr);
    object->Detach();
    std::unique_ptr<GameObject> owned = Engine::Current().Release(object);
}

void LifeCycle::DestroyAll() {
    destroyQueue_.clear();
    delayed_.clear();
}

} // namespace engine
