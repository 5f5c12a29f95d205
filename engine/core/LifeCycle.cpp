#include "engine/core/LifeCycle.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Invoker.h"
#include "engine/base/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Transform.h"
#include "engine/core/SceneHost.h"

#include <algorithm>

namespace engine {

namespace {
bool Wants(const Component* c, int tick) {
    const TypeInfo& t = c->TypeOf();
    switch (tick) {
    case LifeCycle::UpdateTick:
        return t.WantsUpdate();
    case LifeCycle::LateUpdateTick:
        return t.WantsLateUpdate();
    default:
        return t.WantsFixedUpdate();
    }
}
// Inline, with the type record kept here: asked for each component a scene unload destroys.
[[gnu::always_inline]] inline Behaviour* AsBehaviour(Component* c) {
    static const TypeInfo* const behaviour = &Behaviour::StaticType();
    return c->TypeOf().IsA(*behaviour) ? static_cast<Behaviour*>(c) : nullptr;
}
GameObject* AsGameObject(Object* target) {
    return target->IsGameObject() ? static_cast<GameObject*>(target) : nullptr;
}
} // namespace

void LifeCycle::Activate(GameObject* root) {
    AwakeAndEnable(root);
}

void LifeCycle::AwakeAndEnable(GameObject* object) {
    object->awakeDone_ = true;
    if (!object->activeInHierarchy())
        return; // woken when first activated
    // Index loops: a component may add components or children while it wakes (those wake at once
    // and are not enabled twice), deactivate the object (the rest wakes when it is activated again)
    // or destroy it at once (the Refs tell).
    Ref<GameObject> alive(object);
    for (size_t i = 0; alive && i < object->components_.size(); ++i) {
        if (!object->activeInHierarchy())
            return;
        Component* c = object->components_[i].get();
        if (c->IsDestroyRequested())
            continue;
        Ref<Component> component(c);
        if (!c->awoken_)
            Wake(c);
        if (component && c->enabled_ && !c->enabledCalled_ && !c->IsDestroyRequested() &&
            object->activeInHierarchy())
            Enable(c);
    }
    if (!alive)
        return;
    Transform* t = object->transform_;
    for (size_t i = 0; alive && i < t->children_.size(); ++i)
        AwakeAndEnable(t->children_[i]->gameObject());
}

void LifeCycle::Wake(Component* c) {
    c->awoken_ = true;
    // One look-up per wake and none per frame; only a type's first wake adds to the tables (looked
    // up first, as an insert may make its node before it finds the type there).
    const TypeInfo* type = &c->TypeOf();
    if (!woke_.contains(type)) {
        woke_.insert(type);
        wokeTypes_.push_back(type);
    }
    c->Awake();
}

void LifeCycle::HierarchyActivated(GameObject* object) {
    if (!object->activeSelf())
        return;
    AwakeAndEnable(object);
}

void LifeCycle::HierarchyDeactivated(GameObject* object) {
    // Index loops: OnDisable may add components or children, or destroy the object at once.
    Ref<GameObject> alive(object);
    for (size_t i = 0; alive && i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        Behaviour* b = AsBehaviour(c);
        if (c->enabledCalled_)
            Disable(c);
        // Routines stop when their object goes inactive.
        if (b)
            Engine::Current().Routines().StopAll(b);
    }
    if (!alive)
        return;
    Transform* t = object->transform_;
    for (size_t i = 0; alive && i < t->children_.size(); ++i)
        if (GameObject* child = t->children_[i]->gameObject(); child->activeSelf())
            HierarchyDeactivated(child);
}

void LifeCycle::ComponentEnabled(Component* c) {
    Ref<Component> alive(c);
    if (!c->awoken_)
        Wake(c);
    if (alive && !c->enabledCalled_ && c->enabled_)
        Enable(c);
}

void LifeCycle::ComponentDisabled(Component* c) {
    if (c->enabledCalled_)
        Disable(c);
}

void LifeCycle::ComponentAdded(Component* c) {
    GameObject* object = c->gameObject();
    if (object->IsDestroyRequested()) {
        c->MarkDestroyRequested(); // goes with its object, never woken
        return;
    }
    if (!object->awakeDone_ || !object->activeInHierarchy())
        return;
    Ref<Component> alive(c);
    Wake(c);
    if (alive && c->enabled_ && !c->enabledCalled_ && !c->IsDestroyRequested() && object->activeInHierarchy())
        Enable(c);
}

void LifeCycle::Enable(Component* c) {
    if (c->IsDestroyRequested())
        return;
    c->enabledCalled_ = true;
    Ref<Component> alive(c);
    c->OnEnable();
    if (!alive || !c->enabledCalled_)
        return; // destroyed at once or switched off again inside OnEnable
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
        ticks_[tick].push_back({c, c->started_ && !c->IsDestroyRequested()});
    }
    for (size_t i = 0; i < watched_.size(); ++i) {
        const auto bit = static_cast<uint8_t>(1u << i);
        if (!(c->watchedBits_ & bit) && c->TypeOf().FindHandler(watched_[i])) {
            c->watchedBits_ |= bit;
            ++watchedCounts_[i];
        }
    }
}

void LifeCycle::Unregister(Component* c) {
    for (int tick = 0; tick < 3; ++tick) {
        int slot = c->tickSlots_[tick];
        if (slot < 0)
            continue;
        ticks_[tick][slot] = {};
        c->tickSlots_[tick] = -1;
        compact_[tick] = true;
    }
    for (unsigned bits = c->watchedBits_; bits; bits &= bits - 1)
        --watchedCounts_[static_cast<size_t>(__builtin_ctz(bits))];
    c->watchedBits_ = 0;
}

void LifeCycle::SetTicking(Component* c, bool ticking) {
    for (int tick = 0; tick < 3; ++tick)
        if (int slot = c->tickSlots_[tick]; slot >= 0)
            ticks_[tick][static_cast<size_t>(slot)].ticking = ticking;
}

void LifeCycle::MarkRequested(Component* c) {
    MarkRequested(c, AsBehaviour(c));
}

void LifeCycle::MarkRequested(Component* c, Behaviour* b) {
    c->MarkDestroyRequested();
    SetTicking(c, false);
    if (b && b->HasRoutines())
        RoutineScheduler::HostGoing(*b);
}

void LifeCycle::WatchHandler(Name handler) {
    if (std::find(watched_.begin(), watched_.end(), handler) != watched_.end())
        return;
    if (watched_.size() == kMaxWatched) {
        Log::Error("LifeCycle: too many watched handlers; '{}' is not counted", handler.Str());
        return;
    }
    const auto bit = static_cast<uint8_t>(1u << watched_.size());
    size_t count = 0;
    // Components enabled before the watch began count too.
    for (Component* c : FindObjectsOfType(Component::StaticType(), false))
        if (c->enabledCalled_ && c->TypeOf().FindHandler(handler)) {
            c->watchedBits_ |= bit;
            ++count;
        }
    watched_.push_back(handler);
    watchedCounts_.push_back(count);
}

size_t LifeCycle::EnabledWithHandler(Name handler) const {
    auto it = std::find(watched_.begin(), watched_.end(), handler);
    return it == watched_.end() ? 0 : watchedCounts_[static_cast<size_t>(it - watched_.begin())];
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
        SetTicking(c, true);
        c->Start();
    }
    startQueue_.clear();
}

namespace {
/// Calls one kind of per-frame method over a tick list. The components lie apart in memory, so
/// the one a few entries ahead is fetched while this one runs: the call then finds it in cache.
template <class Entry, class Call>
[[gnu::always_inline]] inline void TickAll(std::vector<Entry>& list, Call call) {
    constexpr size_t kAhead = 8;
    const size_t count = list.size(); // components registered during the pass tick from the next one
    // All but the last few fetch ahead without asking each time whether there is an entry there.
    const size_t ahead = count > kAhead ? count - kAhead : 0;
    size_t i = 0;
    for (; i < ahead; ++i) {
        // Read through the vector each time: a call may register components, which may move it.
        const Entry* entries = list.data();
        __builtin_prefetch(entries[i + kAhead].component);
        // The flag beside the pointer says "started and not going": idle entries cost no visit.
        const Entry entry = entries[i];
        if (entry.ticking)
            call(entry.component);
    }
    for (; i < count; ++i) {
        const Entry entry = list.data()[i];
        if (entry.ticking)
            call(entry.component);
    }
}
} // namespace

void LifeCycle::RunTick(Tick tick) {
    auto& list = ticks_[tick];
    switch (tick) {
    case UpdateTick:
        TickAll(list, [](Component* c) { c->Update(); });
        break;
    case LateUpdateTick:
        TickAll(list, [](Component* c) { c->LateUpdate(); });
        break;
    case FixedUpdateTick:
        TickAll(list, [](Component* c) { c->FixedUpdate(); });
        break;
    }
    if (compact_[tick]) {
        compact_[tick] = false;
        std::erase_if(list, [](const TickEntry& e) { return !e.component; });
        for (size_t i = 0; i < list.size(); ++i)
            list[i].component->tickSlots_[tick] = static_cast<int>(i);
    }
}

size_t LifeCycle::TickCount(Tick tick) const {
    return static_cast<size_t>(std::count_if(ticks_[tick].begin(), ticks_[tick].end(),
                                             [](const TickEntry& e) { return e.component; }));
}

void LifeCycle::MarkTree(GameObject* object) {
    object->MarkDestroyRequested();
    GameObject::HierarchyChanged(); // Find no longer answers it
    for (auto& c : object->components_)
        MarkRequested(c.get());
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
    if (auto* object = AsGameObject(target))
        MarkTree(object);
    else if (dynamic_cast<Transform*>(target))
        Log::Error("Destroying the transform component is not allowed; destroy its object instead.");
    else if (auto* c = dynamic_cast<Component*>(target))
        MarkRequested(c);
    else
        target->MarkDestroyRequested();
    if (target->IsGameObject() || !dynamic_cast<Transform*>(target))
        destroyQueue_.emplace_back(target);
}

void LifeCycle::FlushDestroys() {
    RunDeferredDestroys();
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

bool LifeCycle::MustWaitForDelivery(Object* target) {
    if (!GameObject::AnyDelivery())
        return false;
    if (auto* c = dynamic_cast<Component*>(target))
        return c->gameObject() && c->gameObject()->InDelivery();
    auto* object = AsGameObject(target);
    return object && GameObject::DeliveryInTree(*object);
}

void LifeCycle::RunDeferredDestroys() {
    while (!deferred_.empty()) {
        auto list = std::move(deferred_);
        deferred_.clear();
        for (auto& ref : list)
            if (Object* target = ref.Get())
                DestroyNow(target);
    }
}

void LifeCycle::DestroyNow(Object* target) {
    if (!target)
        return;
    if (MustWaitForDelivery(target)) {
        // Marked now, so the rest of the delivery passes it by; freed when the delivery ends.
        if (auto* object = AsGameObject(target)) {
            if (object->destroying_)
                return;
            MarkTree(object);
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            if (dynamic_cast<Transform*>(c) || c->destroying_)
                return;
            MarkRequested(c);
        }
        deferred_.emplace_back(target);
        GameObject::NoteDeferredDestroy();
        return;
    }
    if (auto* object = AsGameObject(target)) {
        if (object->destroying_)
            return; // already on its way (asked again from one of its own OnDestroy calls)
        Ref<GameObject> alive(object);
        MarkTree(object);
        DestroyTreeHandlers(object, GameObject::HierarchyGeneration());
        if (alive) // a handler may have destroyed an ancestor at once, and this tree with it
            ReleaseTree(object);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c) || c->destroying_)
            return;
        Ref<Component> alive(c);
        RunDestroyHandlers(c);
        if (!alive || c->gameObject()->destroying_)
            return; // gone already, or goes with its object
        Unregister(c);
        c->Detach();
        GameObject* owner = c->gameObject();
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
            owner->ComponentsChanged();
        }
    }
}

void LifeCycle::RunDestroyHandlers(Component* c) {
    c->destroying_ = true;
    Behaviour* const b = AsBehaviour(c);
    MarkRequested(c, b);
    Ref<Component> alive(c);
    if (c->enabledCalled_)
        Disable(c);
    else
        Unregister(c);
    if (!alive)
        return;
    if (b) {
        Engine& engine = Engine::Current();
        engine.Invokes().CancelAll(b);
        engine.Routines().StopAll(b);
    }
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
}

void LifeCycle::DestroyTreeHandlers(GameObject* object, uint64_t markedAt) {
    // Every OnDisable/OnDestroy of the tree runs, parents first, before any of it is released: each
    // OnDestroy sees the whole tree in place and every Ref into it still set. Handlers may add or
    // destroy components and children, so each list is walked by index from where the last one
    // was handled, and walked again from the start until a pass finds nothing left: linear in the
    // size of the tree however wide it is.
    object->destroying_ = true;
    Ref<GameObject> alive(object);
    for (bool found = true; alive && found;) {
        found = false;
        for (size_t i = 0; alive && i < object->components_.size();) {
            Component* c = object->components_[i].get();
            if (c->destroying_) {
                ++i;
                continue;
            }
            found = true;
            RunDestroyHandlers(c);
        }
    }
    for (bool found = true; alive && found;) {
        found = false;
        for (size_t i = 0; alive && i < object->transform_->children_.size();) {
            GameObject* child = object->transform_->children_[i]->gameObject();
            if (child->destroying_) {
                ++i;
                continue;
            }
            found = true;
            // Children a handler added (or moved here) are marked first. While nothing in the
            // hierarchy changed since the tree was marked, every child below is marked already.
            uint64_t childMarkedAt = markedAt;
            if (GameObject::HierarchyGeneration() != markedAt) {
                MarkTree(child);
                childMarkedAt = GameObject::HierarchyGeneration();
            }
            DestroyTreeHandlers(child, childMarkedAt);
        }
    }
}

void LifeCycle::ReleaseTree(GameObject* object) {
    Engine& engine = Engine::Current();
    Transform* t = object->transform_;
    // Components added after their object's handlers ran (by a later handler) still get theirs.
    for (size_t i = 0; i < object->components_.size(); ++i)
        if (!object->components_[i]->destroying_)
            RunDestroyHandlers(object->components_[i].get());
    while (!t->children_.empty())
        ReleaseTree(t->children_.back()->gameObject());
    for (auto& c : object->components_) {
        Unregister(c.get());
        c->Detach();
    }
    // Unlinked by hand: a dying object needs no world-pose keeping nor activation changes.
    if (Transform* parent = t->parent_) {
        parent->RemoveChild(t);
        t->parent_ = nullptr;
        t->ForgetWorld();
        object->RefreshActiveInHierarchy();
    } else if (object->scene_) {
        engine.Host().RemoveRoot(*object->scene_, object);
    }
    object->scene_ = nullptr;
    object->Detach();
    std::unique_ptr<GameObject> owned = engine.Release(object);
}

void LifeCycle::EndTrees(const std::vector<Ref<GameObject>>& roots) {
    for (const Ref<GameObject>& root : roots) {
        GameObject* object = root.Get();
        if (!object || object->destroying_)
            continue;
        MarkTree(object);
        EndTreeHandlers(object);
    }
}

void LifeCycle::EndTreeHandlers(GameObject* object) {
    // By index: a handler may add components or children (they are ended too), or destroy some at
    // once (they go the usual way).
    object->destroying_ = true;
    Ref<GameObject> alive(object);
    for (size_t i = 0; alive && i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (c->destroying_)
            continue;
        c->destroying_ = true;
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    }
    for (size_t i = 0; alive && i < object->transform_->children_.size(); ++i) {
        GameObject* child = object->transform_->children_[i]->gameObject();
        if (child->destroying_)
            continue;
        if (!child->IsDestroyRequested())
            MarkTree(child); // added by a handler
        EndTreeHandlers(child);
    }
}

void LifeCycle::DestroyAll() {
    deferred_.clear();
    destroyQueue_.clear();
    delayed_.clear();
}

} // namespace engine
