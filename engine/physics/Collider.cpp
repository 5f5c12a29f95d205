#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

ENGINE_REGISTER_COMPONENT(Collider)

using physics::ToBt;

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger_);
}

void Collider::SetIsTrigger(bool value) {
    if (value == isTrigger_)
        return;
    isTrigger_ = value;
    if (!world_)
        return;
    // Queries read the switch at once (even before the next sync), so the trees follow now.
    world_->RefreshTrees(*this);
    world_->QueueShape(this);
}

Collider::Collider() : offset_(std::make_unique<btTransform>(btTransform::getIdentity())) {}

Collider::~Collider() {
    // Normally OnDisable has left the world already; this covers objects torn down with the engine.
    if (body_)
        body_->DropCollider(this);
    if (world_)
        world_->Unregister(this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
    if (!inWorld_ || !shape_)
        return Bounds(physics::FromBt(object_->getWorldTransform().getOrigin()), Vector3(0.0f));
    btVector3 min, max;
    shape_->getAabb(object_->getWorldTransform(), min, max);
    return Bounds::FromMinMax(physics::FromBt(min), physics::FromBt(max));
}

void Collider::SetBody(Rigidbody* body) {
    body_ = body;
    // Whether it moves by physics, and with which body, decides the pairs it makes.
    if (world_)
        world_->Touch(*this);
}

const btTransform& Collider::ShapeOffset() const {
    return *offset_;
}

void Collider::OnEnable() {
    world_ = PhysicsWorld::Find();
    if (!world_)
        return;
    world_->Register(this);
    if (Rigidbody* rb = attachedRigidbody())
        rb->CollidersChanged();
}

void Collider::OnDisable() {
    if (!world_)
        return;
    world_->Unregister(this);
    world_ = nullptr;
    if (Rigidbody* rb = attachedRigidbody())
        rb->CollidersChanged();
}

void Collider::MarkShapeDirty() {
    shapeDirty_ = true;
    if (world_)
        world_->QueueShape(this);
}

Matrix4x4 Collider::WorldMatrix() const {
    return glm::translate(Matrix4x4(1.0f), position_) * glm::toMat4(rotation_) *
           glm::scale(Matrix4x4(1.0f), scale_);
}

void Collider::ApplyPose() {
    const Transform* t = transform();
    const Vector3 position = t->position();
    const Quaternion rotation = FollowsRotation() ? t->rotation() : Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    const Vector3 scale = t->lossyScale();
    if (scale != scale_) {
        scale_ = scale;
        shapeDirty_ = true;
    }
    // A report without a move (a new parent keeping the world pose, a turn of an upright body)
    // leaves Bullet alone; a move without a turn keeps the rotation Bullet has.
    const bool turned = rotation != rotation_;
    const bool moved = turned || position != position_;
    position_ = position;
    rotation_ = rotation;
    if (shapeDirty_) {
        CheckShape();
        return;
    }
    if (!moved)
        return;
    if (!inWorld_) {
        // Left out while beyond the world's reach: it goes back in from a place within it.
        if (beyondReach_ && shape_) {
            object_->setWorldTransform(WorldPose());
            if (world_->Admits(*this)) {
                boundsKnown_ = false;
                world_->InsertObject(this);
                if (body_)
                    body_->CollidersChanged();
            }
        }
        return;
    }
    if (turned || offsetTurns_) {
        object_->setWorldTransform(WorldPose());
    } else {
        btTransform pose = object_->getWorldTransform();
        pose.setOrigin(ToBt(position_) + pose.getBasis() * ToBt(offsetShift_));
        object_->setWorldTransform(pose);
    }
    world_->UpdateBounds(*this, turned);
}

btTransform Collider::WorldPose() const {
    btTransform pose = ToBt(position_, rotation_);
    // The shapes' offsets are plain shifts; only a turned one needs the whole product.
    if (offsetTurns_)
        return pose * *offset_;
    pose.getOrigin() += pose.getBasis() * ToBt(offsetShift_);
    return pose;
}

bool Collider::CheckShape() {
    if (!world_)
        return false;
    const bool triggerChanged = isTrigger_ != wasTrigger_;
    if (triggerChanged) {
        wasTrigger_ = isTrigger_;
        if (object_) {
            const int flags = object_->getCollisionFlags();
            object_->setCollisionFlags(isTrigger_ ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                                 : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
    }
    if (shapeDirty_) {
        // The old shape may sit in a rigid body's compound until the body rebuilds.
        std::unique_ptr<btCollisionShape> old = Rebuild();
        if (body_)
            body_->CollidersChanged();
        return true;
    }
    if (triggerChanged && body_)
        body_->CollidersChanged();
    return false;
}

std::unique_ptr<btCollisionShape> Collider::Rebuild() {
    shapeDirty_ = false;
    std::unique_ptr<btCollisionShape> old = std::move(shape_);
    if (inWorld_)
        world_->RemoveObject(this);
    btTransform offset = btTransform::getIdentity();
    std::unique_ptr<btCollisionShape> shape = BuildShape(scale_, offset);
    if (!object_) {
        object_ = std::make_unique<btCollisionObject>();
        object_->setUserPointer(this);
        object_->setUserIndex(PhysicsWorld::kColliderTag);
    }
    if (!shape) {
        object_->setCollisionShape(nullptr);
        return old;
    }
    *offset_ = offset;
    boundsKnown_ = false;
    offsetShift_ = physics::FromBt(offset.getOrigin());
    offsetTurns_ = !(offset.getBasis() == btMatrix3x3::getIdentity());
    object_->setCollisionShape(shape.get());
    shape_ = std::move(shape);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (isTrigger_)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    wasTrigger_ = isTrigger_;
    object_->setCollisionFlags(flags);
    object_->setWorldTransform(WorldPose());
    if (world_->Admits(*this))
        world_->InsertObject(this);
    return old;
}

} // namespace engine
