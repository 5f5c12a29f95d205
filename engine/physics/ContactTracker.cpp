#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

namespace {

// Contact points farther apart than this are Bullet's look-ahead, not a touch.
constexpr float kTouchDistance = 0.005f;

bool Mover(const Collider* c) {
    return c->Body() || c->MovesItself();
}

Collider* ColliderOf(const btCollisionObject* object) {
    if (object->getUserIndex() == PhysicsWorld::kColliderTag)
        return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() == PhysicsWorld::kBodyTag)
        return static_cast<Rigidbody*>(object->getUserPointer())->PrimaryCollider();
    return nullptr;
}

// Collects the colliders that overlap one mover's collider and make a trigger pair with it.
class TriggerCallback : public btCollisionWorld::ContactResultCallback {
public:
    TriggerCallback(const PhysicsWorld& world, Collider* self, std::vector<Collider*>& out)
        : world_(world), self_(self), out_(out) {
        m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        m_collisionFilterMask = PhysicsWorld::kColliderGroup;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != PhysicsWorld::kColliderTag)
            return false;
        auto* other = static_cast<const Collider*>(object->getUserPointer());
        if (other == self_ || other->gameObject() == self_->gameObject())
            return false;
        if (!self_->isTrigger() && !other->isTrigger())
            return false;
        // Two movers meet from both sides; count the pair once, from the older collider.
        if (Mover(other) && other->Sequence() < self_->Sequence())
            return false;
        if (other->Body() && other->Body() == self_->Body())
            return false;
        return world_.LayersCollide(self_->gameObject()->layer(), other->gameObject()->layer());
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > kTouchDistance)
            return 0;
        const btCollisionObject* object = a->getCollisionObject() == self_->CollisionObject()
                                              ? b->getCollisionObject()
                                              : a->getCollisionObject();
        auto* other = static_cast<Collider*>(object->getUserPointer());
        if (out_.empty() || out_.back() != other)
            out_.push_back(other);
        return 0;
    }

private:
    const PhysicsWorld& world_;
    Collider* self_;
    std::vector<Collider*>& out_;
};

} // namespace

void ContactTracker::Add(PairMap& pairs, Collider* a, Collider* b) {
    if (a->Sequence() > b->Sequence())
        std::swap(a, b);
    pairs.emplace(Key{a->Sequence(), b->Sequence()}, Pair{Ref<Collider>(a), Ref<Collider>(b)});
}

void ContactTracker::FindTriggers(PhysicsWorld& world, PairMap& out) const {
    // Only colliders that move by physics can make a pair: those of bodies and character bodies.
    std::vector<Collider*> movers = world.SelfMovers();
    for (Rigidbody* body : world.Bodies())
        movers.insert(movers.end(), body->Members().begin(), body->Members().end());
    std::vector<Collider*> found;
    for (Collider* c : movers) {
        if (!c->InWorld() || c->IsDestroyRequested())
            continue;
        found.clear();
        TriggerCallback callback(world, c, found);
        world.Bullet().contactTest(c->CollisionObject(), callback);
        for (Collider* other : found)
            if (!other->IsDestroyRequested())
                Add(out, c, other);
    }
}

void ContactTracker::FindContacts(PhysicsWorld& world, PairMap& out) const {
    btDispatcher* dispatcher = world.Bullet().getDispatcher();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        bool touching = false;
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p)
            touching = manifold->getContactPoint(p).getDistance() <= kTouchDistance;
        if (!touching)
            continue;
        Collider* a = ColliderOf(manifold->getBody0());
        Collider* b = ColliderOf(manifold->getBody1());
        if (a && b && a != b && !a->IsDestroyRequested() && !b->IsDestroyRequested())
            Add(out, a, b);
    }
}

void ContactTracker::Update(PhysicsWorld& world) {
    PairMap triggers;
    PairMap contacts;
    FindTriggers(world, triggers);
    FindContacts(world, contacts);
    // Swap in before sending: handlers may disable colliders, which calls Forget.
    PairMap oldTriggers = std::exchange(triggers_, triggers);
    PairMap oldContacts = std::exchange(contacts_, contacts);
    static const Name triggerEnter("OnTriggerEnter"), triggerStay("OnTriggerStay"),
        triggerExit("OnTriggerExit");
    static const Name contactEnter("OnCollisionEnter"), contactStay("OnCollisionStay"),
        contactExit("OnCollisionExit");
    Dispatch(oldTriggers, triggers, triggerEnter, triggerStay, triggerExit);
    Dispatch(oldContacts, contacts, contactEnter, contactStay, contactExit);
}

void ContactTracker::Forget(const Collider* collider) {
    auto drop = [collider](PairMap& pairs) {
        std::erase_if(pairs, [collider](const auto& entry) {
            return entry.first.first == collider->Sequence() || entry.first.second == collider->Sequence();
        });
    };
    drop(triggers_);
    drop(contacts_);
}

void ContactTracker::Dispatch(const PairMap& before, const PairMap& now, Name enter, Name stay, Name exit) {
    auto send = [](const Pair& pair, Name message) {
        // Either side may be gone by now: an earlier handler can destroy or disable it.
        auto live = [](const Ref<Collider>& c) {
            return c && c->Registered() && !c->IsDestroyRequested() && !c->gameObject()->IsDestroyRequested();
        };
        if (!live(pair.a) || !live(pair.b))
            return;
        pair.a->gameObject()->SendMessage(message, Value(static_cast<Object*>(pair.b.Get())));
        if (live(pair.a) && live(pair.b))
            pair.b->gameObject()->SendMessage(message, Value(static_cast<Object*>(pair.a.Get())));
    };
    for (const auto& [key, pair] : now)
        send(pair, before.count(key) ? stay : enter);
    for (const auto& [key, pair] : before)
        if (!now.count(key))
            send(pair, exit);
}

} // namespace engine
