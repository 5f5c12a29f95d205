#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

[[maybe_unused]] static const bool registered =
    Engine::RegisterModule("physics", [](Engine& e) { return std::make_unique<PhysicsWorld>(e); });

namespace {

// The last world looked up, so queries do not search the module list on every call.
thread_local PhysicsWorld* cachedWorld = nullptr;
thread_local Engine* cachedEngine = nullptr;

int LayerOf(const btCollisionObject* object) {
    if (object->getUserIndex() == PhysicsWorld::kColliderTag)
        return static_cast<const Collider*>(object->getUserPointer())->gameObject()->layer();
    if (object->getUserIndex() == PhysicsWorld::kBodyTag)
        return static_cast<const Rigidbody*>(object->getUserPointer())->gameObject()->layer();
    return 0;
}

// Decides which pairs the dynamics step looks at: only pairs with a rigid body in them, never a
// body with its own colliders or with colliders of another body (that body stands for them),
// never triggers (the contact tracker finds those), and never layers set to ignore each other.
class DynamicsFilter : public btOverlapFilterCallback {
public:
    explicit DynamicsFilter(const PhysicsWorld& world) : world_(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        bool aBody = a->getUserIndex() == PhysicsWorld::kBodyTag;
        bool bBody = b->getUserIndex() == PhysicsWorld::kBodyTag;
        if (!aBody && !bBody)
            return false;
        if (!aBody && !Solid(a))
            return false;
        if (!bBody && !Solid(b))
            return false;
        return world_.LayersCollide(LayerOf(a), LayerOf(b));
    }

private:
    static bool Solid(const btCollisionObject* object) {
        if (object->getUserIndex() != PhysicsWorld::kColliderTag)
            return false;
        auto* collider = static_cast<const Collider*>(object->getUserPointer());
        return !collider->isTrigger && !collider->Body();
    }

    const PhysicsWorld& world_;
};

} // namespace

PhysicsWorld::PhysicsWorld(Engine& /*engine*/) {
    layerMatrix_.fill(0xFFFFFFFFu);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    filter_ = std::make_unique<DynamicsFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Colliders sleep in Bullet's eyes; the sync moves their bounds, so the step need not
    // refresh thousands of unchanged ones.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(physics::ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    if (cachedWorld == this) {
        cachedWorld = nullptr;
        cachedEngine = nullptr;
    }
    // Components normally leave before the module goes; anything left must not point back here.
    for (Collider* c : colliders_) {
        if (c->inWorld_)
            world_->removeCollisionObject(c->object_.get());
        c->inWorld_ = false;
        c->world_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        if (b->inWorld_)
            world_->removeRigidBody(b->Body());
        b->inWorld_ = false;
        b->world_ = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Find() {
    Engine* engine = Engine::TryCurrent();
    if (!engine)
        return nullptr;
    if (engine == cachedEngine && cachedWorld)
        return cachedWorld;
    cachedWorld = engine->GetModule<PhysicsWorld>();
    cachedEngine = cachedWorld ? engine : nullptr;
    return cachedWorld;
}

void PhysicsWorld::SetGravity(const Vector3& value) {
    gravity_ = value;
    world_->setGravity(physics::ToBt(value));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    if (ignore) {
        layerMatrix_[size_t(a)] &= ~(1u << b);
        layerMatrix_[size_t(b)] &= ~(1u << a);
    } else {
        layerMatrix_[size_t(a)] |= 1u << b;
        layerMatrix_[size_t(b)] |= 1u << a;
    }
    // Pairs already found under the old rule are found again by re-adding the bodies.
    for (Rigidbody* body : bodies_)
        if (body->inWorld_) {
            world_->removeRigidBody(body->Body());
            InsertBody(body->Body());
            body->Body()->activate(true);
        }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !LayersCollide(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return true;
    return (layerMatrix_[size_t(a)] >> b) & 1u;
}

void PhysicsWorld::Sync(bool shapes) {
    if (shapes)
        shapeCheckFrame_ = Time::frameCount();
    // Index loops: a rebuild can make a rigid body refresh, never add or remove colliders.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (watches_[i].Changed(transforms_[i]))
            colliders_[i]->ApplyPose();
        if (shapes)
            colliders_[i]->CheckShape();
    }
    for (size_t i = 0; i < pendingShapes_.size(); ++i)
        pendingShapes_[i]->CheckShape();
    for (Collider* c : pendingShapes_)
        c->queued_ = false;
    pendingShapes_.clear();
}

void PhysicsWorld::SyncForQuery() {
    if (autoSyncTransforms)
        Sync(shapeCheckFrame_ != Time::frameCount());
}

void PhysicsWorld::SyncCollider(Collider* collider) {
    const size_t slot = collider->slot_;
    if (slot < colliders_.size() && colliders_[slot] == collider && watches_[slot].Changed(transforms_[slot]))
        collider->ApplyPose();
}

void PhysicsWorld::QueueShape(Collider* collider) {
    // A flag instead of a search: a scene load queues thousands at once.
    if (collider->queued_)
        return;
    collider->queued_ = true;
    pendingShapes_.push_back(collider);
}

void PhysicsWorld::Register(Collider* collider) {
    collider->sequence_ = nextSequence_++;
    collider->slot_ = colliders_.size();
    colliders_.push_back(collider);
    transforms_.push_back(collider->transform());
    watches_.emplace_back();
    if (collider->MovesItself())
        selfMovers_.push_back(collider);
    // Built at the next sync (before any query or step), so code that adds a collider and then
    // fills in its fields is not told about the empty shape in between.
    collider->shapeDirty_ = true;
    QueueShape(collider);
}

void PhysicsWorld::Unregister(Collider* collider) {
    if (collider->world_ != this)
        return;
    if (collider->inWorld_)
        RemoveObject(collider);
    const size_t slot = collider->slot_;
    if (slot < colliders_.size() && colliders_[slot] == collider) {
        colliders_[slot] = colliders_.back();
        transforms_[slot] = transforms_.back();
        watches_[slot] = std::move(watches_.back());
        colliders_[slot]->slot_ = slot;
        colliders_.pop_back();
        transforms_.pop_back();
        watches_.pop_back();
    }
    if (collider->queued_) {
        std::erase(pendingShapes_, collider);
        collider->queued_ = false;
    }
    std::erase(selfMovers_, collider);
    contacts_.Forget(collider);
    collider->world_ = nullptr;
}

void PhysicsWorld::Register(Rigidbody* body) {
    bodies_.push_back(body);
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    std::erase(bodies_, body);
}

void PhysicsWorld::InsertObject(Collider* collider) {
    btCollisionObject* object = collider->object_.get();
    // Static in Bullet's eyes: the step neither moves nor refreshes it (see the constructor).
    object->setActivationState(ISLAND_SLEEPING);
    world_->addCollisionObject(object, kColliderGroup, btBroadphaseProxy::AllFilter);
    collider->inWorld_ = true;
}

void PhysicsWorld::RemoveObject(Collider* collider) {
    world_->removeCollisionObject(collider->object_.get());
    collider->inWorld_ = false;
}

void PhysicsWorld::InsertBody(btRigidBody* body) {
    world_->addRigidBody(body, kBodyGroup, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::RemoveBody(btRigidBody* body) {
    world_->removeRigidBody(body);
}

void PhysicsWorld::FixedStep(float dt) {
    ++steps_;
    SyncTransforms();
    if (bodies_.empty() && selfMovers_.empty() && contacts_.TriggerPairCount() == 0 &&
        contacts_.ContactPairCount() == 0)
        return; // nothing moves by physics, so nothing to step and no pair to report
    for (size_t i = 0; i < bodies_.size(); ++i)
        bodies_[i]->PreStep();
    if (!bodies_.empty())
        world_->stepSimulation(dt, 0);
    for (size_t i = 0; i < bodies_.size(); ++i)
        bodies_[i]->PostStep();
    // Only the bodies' objects moved; their colliders follow.
    for (Rigidbody* body : bodies_)
        body->SyncMembers(*this);
    contacts_.Update(*this);
}

} // namespace engine
