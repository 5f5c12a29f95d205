#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody)

using physics::FromBt;
using physics::ToBt;

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    ENGINE_FIELD(mass);
    ENGINE_FIELD(drag);
    ENGINE_FIELD(angularDrag);
    ENGINE_FIELD(useGravity);
    ENGINE_FIELD(isKinematic);
    ENGINE_FIELD(constraints);
}

Rigidbody::Rigidbody()
    : compound_(std::make_unique<btCompoundShape>()), empty_(std::make_unique<btEmptyShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, empty_.get(), btVector3(0.1f, 0.1f, 0.1f));
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->setUserIndex(PhysicsWorld::kBodyTag);
}

Rigidbody::~Rigidbody() {
    for (Collider* c : members_)
        c->SetBody(nullptr);
    if (world_) {
        if (inWorld_)
            world_->RemoveBody(body_.get());
        world_->Unregister(this, false);
    }
}

void Rigidbody::OnEnable() {
    world_ = PhysicsWorld::Find();
    if (!world_)
        return;
    world_->Register(this);
    poseChanged_ = true;
    appliedMass_ = -1.0f; // apply every setting afresh
    CollidersChanged();
}

void Rigidbody::OnDisable() {
    if (!world_)
        return;
    if (inWorld_)
        world_->RemoveBody(body_.get());
    inWorld_ = false;
    for (Collider* c : members_) {
        c->SetBody(nullptr);
        // Standing on its own now, it pairs with the other bodies.
        world_->LookForPairs(*c);
    }
    members_.clear();
    primary_ = nullptr;
    world_->Unregister(this);
    world_ = nullptr;
}

Collider* Rigidbody::PrimaryCollider() const {
    return primary_;
}

void Rigidbody::CollidersChanged() {
    if (!world_)
        return;
    Rebuild(gameObject()->GetComponents<Collider>());
}

void Rigidbody::DropCollider(Collider* collider) {
    std::erase(members_, collider);
    if (world_)
        Rebuild(std::vector<Collider*>(members_));
}

void Rigidbody::Rebuild(const std::vector<Collider*>& candidates) {
    if (inWorld_)
        world_->RemoveBody(body_.get());
    inWorld_ = false;
    for (Collider* c : members_)
        c->SetBody(nullptr);
    members_.clear();
    primary_ = nullptr;
    // A fresh compound: Bullet keeps no references to the old children once the body is out.
    compound_ = std::make_unique<btCompoundShape>();
    for (Collider* c : candidates) {
        if (!c || c->IsDestroyRequested() || !c->Registered())
            continue;
        members_.push_back(c);
        c->SetBody(this);
        if (c->isTrigger() || !c->InWorld() || !c->Shape() || !c->CanBeDynamic())
            continue;
        compound_->addChildShape(c->ShapeOffset(), c->Shape());
        if (!primary_)
            primary_ = c;
    }
    const bool solid = compound_->getNumChildShapes() > 0;
    body_->setCollisionShape(solid ? BodyShape() : empty_.get());
    {
        btVector3 low, high;
        body_->getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
        btScalar far = 0;
        for (int axis = 0; axis < 3; ++axis)
            far = std::max({far, std::abs(low[axis]), std::abs(high[axis])});
        // A turned box of the shape stays within three times its farthest corner's coordinate
        // of the origin on each axis; four leaves room for the rounding.
        shapeReach_ = std::isfinite(far) ? btScalar(4) * far : btScalar(-1);
    }
    int flags = body_->getCollisionFlags();
    body_->setCollisionFlags(solid ? flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE
                                   : flags | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    shapeChanged_ = true;
    TakeObjectPose();
    if (!WithinReach()) {
        PhysicsWorld::ReportBeyondReach(*this, beyondReach_);
        return;
    }
    beyondReach_ = false;
    ApplySettings();
    world_->InsertBody(body_.get());
    inWorld_ = true;
    // Adding a body resets its gravity to the world's; apply ours again.
    appliedGravity_ = -1;
    ApplySettings();
}

btCollisionShape* Rigidbody::BodyShape() const {
    // One ball centred on the pivot collides as itself: Bullet then pairs it with the other shape
    // directly instead of through the compound's child search, at every contact of every step.
    // The compound still gives the mass its spread (ApplySettings). A shape off the pivot needs
    // the compound to carry its offset; and a box is left in it, since the direct box-on-box test
    // takes its reference face from whichever of the two Bullet lists first, and a crate set down
    // flat on the ground then creeps sideways where through the compound it stays put.
    if (compound_->getNumChildShapes() == 1 &&
        compound_->getChildShape(0)->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const btTransform& offset = compound_->getChildTransform(0);
        if (offset.getOrigin().isZero() && offset.getBasis() == btMatrix3x3::getIdentity())
            return compound_->getChildShape(0);
    }
    return compound_.get();
}

float Rigidbody::AppliedMass() const {
    return isKinematic ? 0.0f : std::max(mass, 1e-7f);
}

void Rigidbody::ApplySettings() {
    const float m = AppliedMass();
    const int kinematic = isKinematic ? 1 : 0;
    if (m != appliedMass_ || kinematic != appliedKinematic_ || shapeChanged_) {
        btVector3 inertia(0, 0, 0);
        if (m > 0.0f) {
            if (compound_->getNumChildShapes() > 0)
                compound_->calculateLocalInertia(m, inertia);
            else
                inertia = btVector3(0.1f, 0.1f, 0.1f) * m; // a small ball's, for bodies without shape
        }
        body_->setMassProps(m, inertia);
        body_->updateInertiaTensor();
        int flags = body_->getCollisionFlags();
        if (isKinematic) {
            body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body_->setActivationState(DISABLE_DEACTIVATION);
            body_->setLinearVelocity(btVector3(0, 0, 0));
            body_->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            body_->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            if (appliedKinematic_ != 0)
                body_->forceActivationState(ACTIVE_TAG);
            body_->activate(true);
        }
        appliedMass_ = m;
        appliedKinematic_ = kinematic;
        shapeChanged_ = false;
        appliedGravity_ = -1;
    }
    const int gravityOn = useGravity ? 1 : 0;
    const Vector3 worldGravity = world_ ? world_->gravity() : Vector3(0.0f, -9.81f, 0.0f);
    if (gravityOn != appliedGravity_ || worldGravity != appliedWorldGravity_) {
        int flags = body_->getFlags();
        body_->setFlags(useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(useGravity ? ToBt(worldGravity) : btVector3(0, 0, 0));
        appliedGravity_ = gravityOn;
        appliedWorldGravity_ = worldGravity;
    }
    if (drag != appliedDrag_ || angularDrag != appliedAngularDrag_) {
        // Bullet keeps (1 - damping)^dt of the velocity; drag d loses about d per second.
        auto damping = [](float d) { return std::clamp(1.0f - std::exp(-std::max(d, 0.0f)), 0.0f, 1.0f); };
        body_->setDamping(damping(drag), damping(angularDrag));
        appliedDrag_ = drag;
        appliedAngularDrag_ = angularDrag;
    }
    const int c = static_cast<int>(constraints);
    if (c != appliedConstraints_) {
        auto free = [c](RigidbodyConstraints flag) { return (c & static_cast<int>(flag)) ? 0.0f : 1.0f; };
        body_->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                         free(RigidbodyConstraints::FreezePositionY),
                                         free(RigidbodyConstraints::FreezePositionZ)));
        body_->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                          free(RigidbodyConstraints::FreezeRotationY),
                                          free(RigidbodyConstraints::FreezeRotationZ)));
        // Motion already under way stops on the axes frozen now.
        body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
        body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
        appliedConstraints_ = c;
    }
}

void Rigidbody::TakeObjectPose() {
    poseChanged_ = false;
    // Seen: the transform may report its next move.
    transform()->TakeChange();
    const Transform* t = transform();
    btTransform pose = ToBt(t->position(), t->rotation());
    body_->setWorldTransform(pose);
    // A kinematic body derives its velocity from the move between steps; others jump.
    if (!isKinematic) {
        body_->setInterpolationWorldTransform(pose);
        body_->activate(true);
    }
}

void Rigidbody::PreStep() {
    if (!inWorld_) {
        // Left out beyond the world's reach: a move of its object may bring it back.
        if (beyondReach_ && poseChanged_)
            CollidersChanged();
        return;
    }
    ApplySettings();
    if (!poseChanged_)
        return;
    TakeObjectPose();
    if (!WithinReach()) {
        world_->RemoveBody(body_.get());
        inWorld_ = false;
        PhysicsWorld::ReportBeyondReach(*this, beyondReach_);
    }
}

void Rigidbody::Hold() {
    if (!beyondReach_)
        LogError(
            "a step would carry it farther than the physics world follows; it is held where it was, at rest");
    beyondReach_ = true;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
    body_->forceActivationState(ACTIVE_TAG);
    TakeObjectPose();
    world_->Bullet().updateSingleAabb(body_.get());
}

bool Rigidbody::WithinReach() const {
    // Asked of every awake body after each step: a body whose origin lies well inside the reach,
    // by more than its shape's own reach, needs no box (NaN fails the comparisons).
    const btVector3& origin = body_->getWorldTransform().getOrigin();
    const btScalar inside = btScalar(0.5) * PhysicsWorld::kMaxReach - shapeReach_;
    if (shapeReach_ >= btScalar(0) && std::abs(origin.x()) < inside && std::abs(origin.y()) < inside &&
        std::abs(origin.z()) < inside)
        return true;
    btVector3 min, max;
    body_->getAabb(min, max);
    return PhysicsWorld::WithinReach(min, max);
}

void Rigidbody::PostStep() {
    if (!inWorld_ || isKinematic)
        return;
    // Bullet leaves a body out of the step when its box over the step is a million metres long
    // (it would be carried that far at once), and never steps it again. Carried past the world's
    // reach (far more steps of less), its box would go into Bullet's trees at the next step.
    if (body_->getActivationState() == DISABLE_SIMULATION || (body_->isActive() && !WithinReach())) {
        Hold();
        return;
    }
    if (!body_->isActive())
        return;
    beyondReach_ = false;
    const btTransform& pose = body_->getWorldTransform();
    transform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // The body's own move is not news to it; the colliders it queued still follow (SyncMembers).
    poseChanged_ = false;
    transform()->TakeChange();
}

void Rigidbody::SyncMembers(PhysicsWorld& world) {
    for (Collider* c : members_)
        world.SyncCollider(c);
}

Vector3 Rigidbody::velocity() const {
    return FromBt(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (isKinematic)
        return;
    body_->setLinearVelocity(ToBt(value) * body_->getLinearFactor());
    body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return FromBt(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (isKinematic)
        return;
    body_->setAngularVelocity(ToBt(value) * body_->getAngularFactor());
    body_->activate(true);
}

void Rigidbody::SetFreezeRotation(bool value) {
    int c = static_cast<int>(constraints);
    const int rotation = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    constraints = static_cast<RigidbodyConstraints>(value ? c | rotation : c & ~rotation);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic)
        return;
    ApplySettings();
    const btVector3 f = ToBt(force);
    const float m = AppliedMass();
    switch (mode) {
    case ForceMode::Force:
        body_->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        body_->applyCentralForce(f * m);
        break;
    case ForceMode::Impulse:
        body_->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        body_->applyCentralImpulse(f * m);
        break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform()->rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic)
        return;
    ApplySettings();
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        body_->applyTorque(t);
        break;
    case ForceMode::Impulse:
        body_->applyTorqueImpulse(t);
        break;
    case ForceMode::Acceleration:
        body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::VelocityChange:
        body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
        break;
    }
    body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return inWorld_ && !isKinematic && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!inWorld_ || isKinematic)
        return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    body_->activate(true);
}

Vector3 Rigidbody::position() const {
    // The object and the body agree after each step; a hand-made move is the truth until the next.
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

void Rigidbody::MovePosition(const Vector3& p) {
    transform()->SetPosition(p);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    transform()->SetRotation(q);
}

} // namespace engine
