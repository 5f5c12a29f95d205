#include "engine/physics/ContactTracker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderTree.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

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

void ContactTracker::Add(PairList& pairs, Collider* a, Collider* b) {
    if (a->Sequence() > b->Sequence())
        std::swap(a, b);
    pairs.push_back(Pair{Key{a->Sequence(), b->Sequence()}, Ref<Collider>(a), Ref<Collider>(b)});
}

void ContactTracker::SortUnique(PairList& pairs) {
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                pairs.end());
}

bool ContactTracker::SearchHolds(const PhysicsWorld& world, const ColliderTree& triggers, const NearTriggers& near,
                                 const Collider& mover) {
    if (!near.searched || near.mover != &mover || near.moverSequence != mover.Sequence() ||
        mover.ChangedAt() > near.searchedAt || world.LayerRuleChangedAt() > near.searchedAt ||
        near.layerChanges != GameObject::LayerChanges())
        return false;
    // First the tree: a trigger tested then that has left the world since left the room too, so
    // the ones tested are all still there when it answers no.
    if (triggers.ChangedWithin(near.room, near.revision))
        return false;
    for (const Collider* other : near.tested)
        if (other->ChangedAt() > near.searchedAt)
            return false;
    return true;
}

void ContactTracker::FindTriggers(PhysicsWorld& world, PairList& out) {
    // Only colliders that move by physics can make a pair: those of bodies and character bodies.
    movers_.assign(world.SelfMovers().begin(), world.SelfMovers().end());
    for (Rigidbody* body : world.Bodies())
        movers_.insert(movers_.end(), body->Members().begin(), body->Members().end());
    ColliderTree& triggers = world.Triggers();
    // Moves noted since the last walk reach the leaves first, so the revision tells of them.
    triggers.CatchUp();
    if (near_.size() < movers_.size())
        near_.resize(movers_.size());
    for (size_t m = 0; m < movers_.size(); ++m) {
        Collider* c = movers_[m];
        if (!c->InWorld() || c->IsDestroyRequested())
            continue;
        NearTriggers& near = near_[m];
        // A mover that is a trigger looks among the solids as well, which the search kept does
        // not cover.
        if (!c->isTrigger() && SearchHolds(world, triggers, near, *c)) {
            near.revision = triggers.Revision();
            for (Collider* other : near.found)
                if (!other->IsDestroyRequested())
                    Add(out, c, other);
            continue;
        }
        near.searched = false;
        near.tested.clear();
        found_.clear();
        TriggerCallback callback(world, c, found_);
        btCollisionObject* self = c->CollisionObject();
        btVector3 min, max;
        self->getCollisionShape()->getAabb(self->getWorldTransform(), min, max);
        const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
        auto test = [&](Collider& other) {
            btCollisionObject* object = other.CollisionObject();
            auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
            // Bullet's own box of the other decides, as in a contact test of the whole world.
            if (!Intersect(proxy->leaf->volume, box) || !callback.needsCollision(proxy))
                return;
            world.Bullet().contactPairTest(self, object, callback);
        };
        // A pair has a trigger on one side: a mover that is none looks among the triggers only.
        if (c->isTrigger())
            world.Solids().BoxWalk(box, test);
        // The pairs are sorted before they are used, so the order the candidates come in is free.
        if (!near.room.Contain(box) || triggers.ChangedWithin(near.room, near.revision)) {
            // A room a quarter of the box's size (and a little more) around it, as a moving leaf's.
            const btVector3 size = max - min;
            const btScalar reach = btScalar(0.1) + btScalar(0.25) * std::max({size.x(), size.y(), size.z()});
            const btVector3 pad(reach, reach, reach);
            near.room = btDbvtVolume::FromMM(min - pad, max + pad);
            near.triggers.clear();
            triggers.BoxWalk(near.room, [&near](Collider& other) { near.triggers.push_back(&other); });
        }
        // Looked at up to now: the changes from here on are the ones to look at next time.
        near.revision = triggers.Revision();
        // Bullet's box of a trigger decides too, and a box that moved lately still changes by
        // itself: its proxy goes from the tree of moving boxes to that of still ones, with a leaf
        // of its own size. A search that tested one of those is not kept.
        bool keep = !c->isTrigger();
        for (Collider* other : near.triggers)
            if (ColliderTree::LeafMeets(*other, box)) {
                near.tested.push_back(other);
                const auto* proxy = static_cast<const btDbvtProxy*>(other->CollisionObject()->getBroadphaseHandle());
                keep = keep && proxy->stage == btDbvtBroadphase::STAGECOUNT;
                test(*other);
            }
        for (Collider* other : found_)
            if (!other->IsDestroyRequested())
                Add(out, c, other);
        if (keep) {
            near.mover = c;
            near.moverSequence = c->Sequence();
            near.searchedAt = world.ChangeClock();
            near.layerChanges = GameObject::LayerChanges();
            near.found.assign(found_.begin(), found_.end());
            near.searched = true;
        }
    }
}

void ContactTracker::FindContacts(PhysicsWorld& world, PairList& out) const {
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
    nowTriggers_.clear();
    nowContacts_.clear();
    FindTriggers(world, nowTriggers_);
    FindContacts(world, nowContacts_);
    SortUnique(nowTriggers_);
    SortUnique(nowContacts_);
    // Swap in before sending: handlers may disable colliders, which calls Forget.
    std::swap(triggers_, beforeTriggers_);
    std::swap(contacts_, beforeContacts_);
    triggers_.assign(nowTriggers_.begin(), nowTriggers_.end());
    contacts_.assign(nowContacts_.begin(), nowContacts_.end());
    static const Name triggerEnter("OnTriggerEnter"), triggerStay("OnTriggerStay"),
        triggerExit("OnTriggerExit");
    static const Name contactEnter("OnCollisionEnter"), contactStay("OnCollisionStay"),
        contactExit("OnCollisionExit");
    Dispatch(beforeTriggers_, nowTriggers_, triggerEnter, triggerStay, triggerExit);
    Dispatch(beforeContacts_, nowContacts_, contactEnter, contactStay, contactExit);
}

void ContactTracker::Forget(const Collider* collider) {
    auto drop = [collider](PairList& pairs) {
        std::erase_if(pairs, [collider](const Pair& pair) {
            return pair.key.first == collider->Sequence() || pair.key.second == collider->Sequence();
        });
    };
    drop(triggers_);
    drop(contacts_);
}

void ContactTracker::Dispatch(const PairList& before, const PairList& now, Name enter, Name stay, Name exit) {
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
    // Both lists are sorted by key: one walk tells which pairs are new and which stay.
    size_t j = 0;
    for (const Pair& pair : now) {
        while (j < before.size() && before[j].key < pair.key)
            ++j;
        send(pair, j < before.size() && before[j].key == pair.key ? stay : enter);
    }
    j = 0;
    for (const Pair& pair : before) {
        while (j < now.size() && now[j].key < pair.key)
            ++j;
        if (j == now.size() || now[j].key != pair.key)
            send(pair, exit);
    }
}

} // namespace engine
