/*
 * Implements the object that owns a list of components, starting with its Transform, and carries
 * messages and searches to them. Messages go through a table of receiver runs kept per object: a
 * run is built at the first message of its name and forgotten when the components change. Name
 * lookups go through a small cache per thread that holds as long as the hierarchy generation
 * stands still, which is why changes of name and active state call HierarchyChanged. Activation,
 * added components and destroys are passed to the engine's LifeCycle, and lists of scene roots
 * belong to its SceneHost.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/LifeCycle.h"
#include "engine/base/Log.h"
#include "engine/core/SceneHost.h"

#include <algorithm>
#include <array>

namespace engine {

// The Transform is wired by hand instead of through AttachComponent, which needs transform_ to be
// set already. components_ owns it and transform_ is a shortcut to it. SetName comes after the
// push so that the Transform receives the name too. The scene is only noted here; Create enters
// the object in the scene's root list.
GameObject::GameObject(std::string name, Scene* scene) {
    isGameObject_ = true;
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform->gameObject_ = this;
    transform->transform_ = transform_;
    transform->awoken_ = true;
    transform->type_ = &transform->GetType();
    components_.push_back(std::move(transform));
    SetName(std::move(name));
    scene_ = scene;
    HierarchyChanged();
}

GameObject::~GameObject() {
    // A kept Find answer may point here.
    HierarchyChanged();
    Detach();
    // The components are still alive during this loop, since components_ frees them only after the
    // destructor's body has ended.
    for (auto& c : components_)
        c->Detach();
}

// A null scene means the active one. awakeDone_ is set last: from then on AttachComponent and
// SetActive report to the LifeCycle at once, while before it they only change the object's own
// data.
GameObject* GameObject::Create(std::string name, Scene* scene) {
    Engine& engine = Engine::Current();
    if (!scene)
        scene = engine.Host().ActiveScene();
    GameObject* object = engine.Adopt(std::make_unique<GameObject>(std::move(name), scene));
    engine.Host().AddRoot(*scene, object);
    object->awakeDone_ = true;
    return object;
}

// Each component carries its object's name as well. The components get copies first, and the
// string is moved into the object last because the move gives it away.
void GameObject::SetName(std::string name) {
    for (auto& c : components_)
        c->Object::SetName(name);
    Object::SetName(std::move(name));
    HierarchyChanged();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A layer must be between 0 and 31; '{}' keeps layer {}", name(), layer_);
        return;
    }
    // The count moves only on a real change: putting an object of layer 5 into layer 5 again
    // leaves it alone.
    if (layer != layer_)
        ++layerChanges_;
    layer_ = layer;
}

// An object is active in the hierarchy when its own switch is on and its parent is active in the
// hierarchy. Only the direct parent is asked, so the parent's value must be up to date before its
// children are refreshed.
void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    const bool value = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (value == activeInHierarchy_)
        return; // the subtree below already agrees
    activeInHierarchy_ = value;
    // The new value is stored before the descent because the children read it. A child whose own
    // switch is off works out false again, equal to what it had, and the walk stops there.
    for (Transform* child : transform_->Children())
        child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value)
        return;
    // Under an inactive parent the object is inactive both before and after the call. Its switch
    // is remembered, but nothing really turned on or off, so the LifeCycle is not told.
    bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
    activeSelf_ = value;
    // The whole subtree agrees before any OnEnable or OnDisable runs.
    RefreshActiveInHierarchy();
    HierarchyChanged();
    if (!awakeDone_ || !parentActive || !Engine::TryCurrent())
        return;
    if (value)
        Engine::Current().Life().HierarchyActivated(this);
    else
        Engine::Current().Life().HierarchyDeactivated(this);
}

// The back pointers, type and name are filled in before the LifeCycle hears of the component, so
// code it runs finds them set. ComponentsChanged comes first as well, so that a message sent from
// there already reaches the new component. The returned pointer stays owned by components_.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->transform_ = transform_;
    c->type_ = &c->GetType();
    c->Object::SetName(name());
    components_.push_back(std::move(component));
    ComponentsChanged();
    if (awakeDone_ && Engine::TryCurrent())
        Engine::Current().Life().ComponentAdded(c);
    return c;
}

// Returns null when nothing was added: for Transform, which the constructor already made, and for
// a type whose Create gives nothing.
Component* GameObject::AddComponent(const TypeInfo& type) {
    if (&type == &Transform::StaticType()) {
        Log::Error("'{}' already has a Transform", name());
        return nullptr;
    }
    auto component = type.Create();
    if (!component) {
        Log::Error("Cannot create a component of type {}", type.Name());
        return nullptr;
    }
    return AttachComponent(std::move(component));
}

// Answers the first match in the order the components were added. IsA lets a base type find a
// component of a derived type, and a component already marked for destroy is passed over.
Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (c->TypeOf().IsA(type) && !c->IsDestroyRequested())
            return c.get();
    return nullptr;
}

// The object itself is asked first, then each child's tree in turn, depth first. Without
// includeInactive an inactive object ends the search of its branch, which loses nothing because
// everything below it is inactive too.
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

void GameObject::PrefetchComponents() const {
    // Three lines: a destroy reads a transform's parent and children, a behaviour's fields, there.
    for (const auto& c : components_) {
        // The steps of 64 bytes reach 192 bytes from the component's start. A prefetch is only a
        // hint and does not fault, so a component smaller than that does no harm.
        const char* p = reinterpret_cast<const char*>(c.get());
        __builtin_prefetch(p);
        __builtin_prefetch(p + 64);
        __builtin_prefetch(p + 128);
    }
}

// Only raises the flag; RunWaitingDestroys takes it down and has the LifeCycle do the work.
void GameObject::NoteDeferredDestroy() {
    detail::destroysWaiting = true;
}

// Running deliveries form a chain from the innermost outwards, and the whole chain is searched. If
// a handler of A sends a message to B, then A is still in delivery while B's handler runs.
bool GameObject::InDelivery() const {
    for (const DeliveryScope* s = detail::innermostDelivery; s; s = s->outer_)
        if (&s->object_ == this)
            return true;
    return false;
}

// The walk starts at the delivering object itself, so a delivery on the root counts as well as one
// anywhere below it.
bool GameObject::DeliveryInTree(const GameObject& root) {
    // The deliveries running are few; each one's ancestors are walked up to a root.
    for (const DeliveryScope* s = detail::innermostDelivery; s; s = s->outer_)
        for (const Transform* t = s->object_.transform_; t; t = t->parent())
            if (t->gameObject() == &root)
                return true;
    return false;
}

void GameObject::RunWaitingDestroys() {
    // Lowered before the destroys run, so that one deferred by a handler during the run raises the
    // flag again and is not forgotten.
    detail::destroysWaiting = false;
    if (Engine* engine = Engine::TryCurrent())
        engine->Life().RunDeferredDestroys();
}

void GameObject::DropStaleReceivers() {
    if (InDelivery())
        return; // an outer delivery here still reads them
    receiversStale_ = false;
    receivers_.clear();
}

// With runs_ at the shared empty entry and a mask of 0, the first probe in Deliver always lands on
// a valid entry that matches no message, so it needs no test for an empty table.
void GameObject::ForgetRuns() {
    runTable_.clear();
    runs_ = &kNoRuns;
    runMask_ = 0;
    runCount_ = 0;
}

void GameObject::ComponentsChanged() {
    ForgetRuns();
    if (detail::innermostDelivery && InDelivery()) {
        // A running delivery still reads its run by index: the entries stay until it ends.
        receiversStale_ = true;
        return;
    }
    receiversStale_ = false;
    receivers_.clear();
}

// A hash table with linear probing, keyed by the message's id. A message nobody handles gets a run
// of count 0, so its next delivery does not scan the components again. The returned reference
// points into runTable_ and holds only until another run makes the table grow or the runs are
// forgotten.
const GameObject::ReceiverRun& GameObject::FindOrBuildRun(Name message) {
    const uint32_t id = message.Id();
    // The count is tested first because a table without runs may have no slots at all to index.
    if (runCount_ > 0)
        for (uint32_t slot = id & runMask_;; slot = (slot + 1) & runMask_) {
            const ReceiverRun& run = runTable_[slot];
            if (run.message == id)
                return run;
            if (run.message == kNoMessage)
                break;
        }
    // The run's receivers are appended behind those of earlier runs, whose start indexes therefore
    // stay right.
    ReceiverRun run{id, static_cast<uint32_t>(receivers_.size()), 0, {}};
    for (auto& c : components_)
        if (const Handler* handler = c->TypeOf().FindHandler(message)) {
            receivers_.push_back({c.get(), handler->call, handler});
            ++run.count;
        }
    // A copy of the first receiver sits in the run itself, so a message with a single receiver is
    // delivered without touching receivers_.
    if (run.count > 0)
        run.first = receivers_[run.begin];
    // At most half full, so a probe soon meets an empty slot.
    if (2 * (runCount_ + 1) > runTable_.size()) {
        std::vector<ReceiverRun> old = std::move(runTable_);
        // The size starts at 8 and doubles, staying a power of two as the mask requires. Eight
        // slots hold four runs: the fifth gives 2 * 5 = 10, more than 8, and the table grows to
        // 16.
        runTable_.assign(std::max<size_t>(8, 2 * old.size()), kNoRuns);
        runMask_ = static_cast<uint32_t>(runTable_.size() - 1);
        runCount_ = 0;
        // Each run is placed anew because its slot depends on the mask: id 13 belongs in slot 5 of
        // 8 but in slot 13 of 16.
        for (const ReceiverRun& r : old)
            if (r.message != kNoMessage) {
                uint32_t slot = r.message & runMask_;
                while (runTable_[slot].message != kNoMessage)
                    slot = (slot + 1) & runMask_;
                runTable_[slot] = r;
                ++runCount_;
            }
        // Deliver reads the table through runs_, which has to follow it to its new memory.
        runs_ = runTable_.data();
    }
    uint32_t slot = id & runMask_;
    while (runTable_[slot].message != kNoMessage)
        slot = (slot + 1) & runMask_;
    runTable_[slot] = run;
    ++runCount_;
    return runTable_[slot];
}

// Kept out of the deliveries, so their common path carries no formatting.
void GameObject::ReportArgumentMismatch(Name message, const Component& component, const Handler& handler,
                                        const Value& arg) const {
    Log::Error("Message {} to {} ({}): cannot pass a {} to a parameter of type {}", message.Str(), name(),
               component.GetType().Name(), arg.KindName(), handler.ParameterType());
}

namespace {
[[gnu::cold, gnu::noinline]] void ReportNoReceiver(const char* how, Name message, const GameObject& object) {
    Log::Error("{} {} has no receiver! (object {})", how, message.Str(), object.name());
}
} // namespace

// Inlined into the deliveries below (only this file calls it), with the lookup of a run already
// found: a message then costs one call, the handler's.
[[gnu::always_inline]] inline bool GameObject::Deliver(Name message, const Value& arg) {
    DeliveryScope scope(*this);
    // Looks only at the slot the id maps to. A run pushed further along by a collision, or one not
    // built yet, is left to FindOrBuildRun, which probes on.
    const ReceiverRun* found = &runs_[message.Id() & runMask_];
    if (found->message != message.Id()) [[unlikely]]
        found = &FindOrBuildRun(message);
    // Read before any handler runs: one may send further messages here, which adds runs (and
    // may move them). Components a handler adds are not reached; ones it destroys are marked
    // and skipped.
    const uint32_t count = found->count;
    if (count == 1) [[likely]] {
        const Receiver r = found->first;
        if (r.component->IsDestroyRequested()) [[unlikely]]
            return false;
        // A handler that cannot take the argument still counts as an answer: the mismatch is
        // reported, and the sender gets no second error about a missing receiver.
        if (!r.call(*r.component, *r.handler, arg)) [[unlikely]]
            ReportArgumentMismatch(message, *r.component, *r.handler, arg);
        return true;
    }
    const uint32_t begin = found->begin;
    bool answered = false;
    // By index, for the same reason.
    for (uint32_t i = 0; i < count; ++i) {
        // Copied out, because the handler may send a message that adds a run here, and receivers_
        // may move as it grows.
        const Receiver r = receivers_[begin + i];
        if (r.component->IsDestroyRequested()) [[unlikely]]
            continue;
        answered = true;
        if (!r.call(*r.component, *r.handler, arg)) [[unlikely]]
            ReportArgumentMismatch(message, *r.component, *r.handler, arg);
    }
    return answered;
}

// An inactive object receives nothing and counts as not answering, so RequireReceiver reports an
// error for it.
void GameObject::SendMessageSlow(Name message, const Value& arg, SendMessageOptions options) {
    bool answered = activeInHierarchy_ && Deliver(message, arg);
    if (!answered && options == SendMessageOptions::RequireReceiver) [[unlikely]]
        ReportNoReceiver("SendMessage", message, *this);
}

// Calls no handler itself but hands each one to fn, and does not ask whether the object is active;
// both are the caller's business. The run is copied because fn may cause further runs to be built,
// which can move the table.
bool GameObject::ForEachReceiver(Name message, const std::function<void(Component&, const Handler&)>& fn) {
    DeliveryScope scope(*this);
    const ReceiverRun run = FindOrBuildRun(message);
    bool answered = false;
    for (uint32_t i = 0; i < run.count; ++i) {
        const Receiver r = receivers_[run.begin + i];
        if (r.component->IsDestroyRequested())
            continue;
        answered = true;
        fn(*r.component, *r.handler);
    }
    return answered;
}

namespace {
/// The lists a broadcast collects its targets in, kept per thread and per nesting level: a handler
/// that broadcasts again gets lists of its own, and after the first few broadcasts none allocates.
class BroadcastBuffers {
public:
    BroadcastBuffers() {
        if (depth_ == levels_.size())
            levels_.push_back(std::make_unique<Level>());
        Level& level = *levels_[depth_++];
        targets = std::move(level.targets);
        stack = std::move(level.stack);
    }
    // Clearing keeps the capacity, and moving the lists back leaves it for the next broadcast at
    // this level. Levels are given back in the reverse order of taking, which holds as long as the
    // buffers live as local variables.
    ~BroadcastBuffers() {
        Level& level = *levels_[--depth_];
        targets.clear();
        stack.clear();
        level.targets = std::move(targets);
        level.stack = std::move(stack);
    }
    BroadcastBuffers(const BroadcastBuffers&) = delete;
    BroadcastBuffers& operator=(const BroadcastBuffers&) = delete;

    std::vector<Ref<GameObject>> targets;
    std::vector<GameObject*> stack;

private:
    struct Level {
        std::vector<Ref<GameObject>> targets;
        std::vector<GameObject*> stack;
    };
    static thread_local std::vector<std::unique_ptr<Level>> levels_;
    static thread_local size_t depth_;
};
thread_local std::vector<std::unique_ptr<BroadcastBuffers::Level>> BroadcastBuffers::levels_;
thread_local size_t BroadcastBuffers::depth_ = 0;
} // namespace

void GameObject::BroadcastMessage(Name message, const Value& arg, SendMessageOptions options) {
    if (!activeInHierarchy()) {
        if (options == SendMessageOptions::RequireReceiver)
            ReportNoReceiver("BroadcastMessage", message, *this);
        return;
    }
    // Collect first: handlers may reparent or destroy.
    BroadcastBuffers buffers;
    std::vector<Ref<GameObject>>& targets = buffers.targets;
    std::vector<GameObject*>& stack = buffers.stack;
    // Children are pushed in reverse so that the first is popped first: for children A and B the
    // stack gets B, then A, and A with its whole tree comes before B. An inactive object is
    // dropped together with its branch, since its children are not pushed.
    stack.push_back(this);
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
    // An earlier handler may have destroyed or switched off a later target, so each is checked
    // again just before its turn. Deliver stands left of the || because on the right it would be
    // skipped once something had answered.
    for (auto& ref : targets)
        if (GameObject* g = ref.Get(); g && g->activeInHierarchy())
            answered = g->Deliver(message, arg) || answered;
    if (!answered && options == SendMessageOptions::RequireReceiver)
        ReportNoReceiver("BroadcastMessage", message, *this);
}

void GameObject::SendMessageUpwards(Name message, const Value& arg, SendMessageOptions options) {
    bool answered = false;
    // One at a time, by reference: a handler may reparent or destroy.
    Ref<GameObject> next(this);
    while (GameObject* g = next.Get()) {
        // The parent is read before the delivery, so a handler that moves g elsewhere does not
        // change the message's path. An inactive ancestor is passed over without ending the climb.
        Transform* parent = g->transform_->parent();
        next = parent ? parent->gameObject() : nullptr;
        if (g->activeInHierarchy())
            answered = g->Deliver(message, arg) || answered;
    }
    if (!answered && options == SendMessageOptions::RequireReceiver)
        ReportNoReceiver("SendMessageUpwards", message, *this);
}

namespace {
// An object that is inactive or marked for destroy hides its whole branch from the search.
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

/// Visits every object of the searchable scenes, scene by scene, each root's tree depth first,
/// until `visit` answers true.
template <class Visit>
void VisitUntil(Visit&& visit) {
    SceneHost& host = Engine::Current().Host();
    for (Scene* scene : host.SearchableScenes()) {
        // Walks a copy of the root list, so a visit that changes the scene's roots does not upset
        // the loop.
        for (GameObject* root : std::vector<GameObject*>(host.Roots(*scene))) {
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                // A marked object is not shown to visit, but its children are still walked, unlike
                // in FindInTree.
                if (!g->IsDestroyRequested() && visit(g))
                    return;
                auto& children = g->transform()->Children();
                for (auto it = children.rbegin(); it != children.rend(); ++it)
                    stack.push_back((*it)->gameObject());
            }
        }
    }
}

template <class Visit>
void VisitAll(Visit&& visit) {
    VisitUntil([&](GameObject* g) {
        visit(g);
        return false;
    });
}
} // namespace

namespace {
/// The last few answers of Find on this thread, valid while the hierarchy generation and the
/// engine they were found in stay the same. Per-frame lookups of the same few names (including
/// names nothing answers) then cost a string compare each.
class FindCache {
public:
    // Two kinds of null: a null result means the name is not kept, while a pointer to a null entry
    // means the search was made and found nothing.
    GameObject** Lookup(const Engine* engine, std::string_view name) {
        if (engine != engine_ || GameObject::HierarchyGeneration() != generation_)
            return nullptr;
        for (size_t i = 0; i < used_; ++i)
            if (entries_[i].name == name)
                return &entries_[i].found;
        return nullptr;
    }
    void Keep(const Engine* engine, std::string_view name, GameObject* found) {
        if (engine != engine_ || GameObject::HierarchyGeneration() != generation_) {
            engine_ = engine;
            generation_ = GameObject::HierarchyGeneration();
            used_ = 0;
        }
        // Fills the eight entries first, then overwrites them in turn. No name is entered twice,
        // because Find calls this only after Lookup has missed.
        Entry& entry = entries_[used_ < kEntries ? used_++ : next_++ % kEntries];
        entry.name.assign(name); // reuses the text's buffer: steady lookups allocate nothing
        entry.found = found;
    }

private:
    static constexpr size_t kEntries = 8;
    struct Entry {
        std::string name;
        GameObject* found = nullptr;
    };
    std::array<Entry, kEntries> entries_;
    size_t used_ = 0;
    size_t next_ = 0;
    const Engine* engine_ = nullptr;
    uint64_t generation_ = 0;
};
thread_local FindCache findCache;

// A name with a slash is a path from a root: "Level/Door/Handle" needs an active root named
// "Level", whose Transform then looks for "Door/Handle". If that fails, the next root is tried, as
// several may share a name. A name without a slash matches at any depth.
GameObject* FindUncached(std::string_view name) {
    size_t slash = name.find('/');
    SceneHost& host = Engine::Current().Host();
    for (Scene* scene : host.SearchableScenes()) {
        for (GameObject* root : host.Roots(*scene)) {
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
} // namespace

GameObject* GameObject::Find(std::string_view name) {
    const Engine* engine = &Engine::Current();
    if (GameObject** kept = findCache.Lookup(engine, name))
        return *kept;
    GameObject* found = FindUncached(name);
    findCache.Keep(engine, name, found);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    VisitAll([&](GameObject* g) {
        // VisitAll does not stop at a match, so the test of found is what keeps the first one.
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
            if (c->TypeOf().IsA(type) && !c->IsDestroyRequested())
                out.push_back(c.get());
    });
    return out;
}

// Applies the tests of FindObjectsOfType but ends the walk at the first match; answering false
// only moves on to the next object.
Component* FindFirstObjectOfType(const TypeInfo& type, bool includeInactive) {
    Component* found = nullptr;
    VisitUntil([&](GameObject* g) {
        if (!includeInactive && !g->activeInHierarchy())
            return false;
        for (auto& c : g->Components())
            if (c->TypeOf().IsA(type) && !c->IsDestroyRequested()) {
                found = c.get();
                return true;
            }
        return false;
    });
    return found;
}

// Only an object without a parent stands in a root list, and it must be taken out while scene_
// still names the old scene. Entering it in the new scene's list is left to the caller.
void GameObject::SetSceneRecursive(Scene* scene) {
    if (scene_ && !transform_->parent())
        Engine::Current().Host().RemoveRoot(*scene_, this);
    scene_ = scene;
    for (Transform* child : transform_->Children())
        child->gameObject()->SetSceneRecursive(scene);
}

// Does nothing for a null target or when no engine is current on this thread.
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
        Log::Warning("DontDestroyOnLoad only works for root GameObjects ({})", object->name());
        return;
    }
    SceneHost& host = Engine::Current().Host();
    Scene* persistent = host.PersistentScene();
    // Already there: going on would take the object out of the persistent scene's roots and add it
    // again.
    if (object->scene() == persistent)
        return;
    object->SetSceneRecursive(persistent);
    host.AddRoot(*persistent, object);
}

} // namespace engine
