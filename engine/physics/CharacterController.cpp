/*
 * Moves an upright capsule by querying the Bullet world rather than by simulating a body. Move
 * brings the world up to date, pushes the capsule out of overlaps, slides it along the motion,
 * retries from a raised start when blocked sideways, then writes the transform and records flags
 * and velocity. The sweep and overlap queries share one filter, Blocks. They read the synced scale
 * and shape, so the sync has to come first. SimpleMove adds a fall speed on top of Move, and
 * relies on the flags the previous move left behind.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeBounds.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterController)

using physics::FromBt;
using physics::ToBt;

namespace {

// Gap kept between the capsule and surfaces it stops at, so the next sweep starts clear.
float Gap(float skinWidth) {
    // Bounds the distance whatever the field holds: the default skinWidth of 0.08 gives 0.01, and
    // zero or a negative value gives 0.0005.
    return std::clamp(skinWidth, 0.0005f, 0.01f);
}

// Whether another collider blocks the character body.
bool Blocks(const PhysicsWorld& world, const CharacterController& self, const btCollisionObject* object) {
    // The tag has to be tested before the cast below: only a tagged object is known to carry a
    // Collider in its user pointer.
    if (object->getUserIndex() != PhysicsWorld::kColliderTag)
        return false;
    auto* other = static_cast<const Collider*>(object->getUserPointer());
    // Comparing objects rather than colliders also leaves out other colliders on the body's own
    // object.
    if (other->gameObject() == self.gameObject() || other->isTrigger() || !other->Registered() ||
        other->IsDestroyRequested())
        return false;
    return world.LayersCollide(self.gameObject()->layer(), other->gameObject()->layer());
}

// Keeps the nearest hit that opposes the sweep direction, which must be a unit vector for the
// grazing threshold to mean the same at any length.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const PhysicsWorld& world, const CharacterController& self, const btVector3& direction)
        : world_(world), self_(self), direction_(direction) {
        m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        m_collisionFilterMask = PhysicsWorld::kColliderGroup;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(world_, self_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Some shapes report the normal in their own space, so it is turned by the hit object's
        // rotation before it is compared with the world direction.
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        // Surfaces the move leaves or grazes do not stop it.
        if (normal.dot(direction_) >= -1e-4f)
            return m_closestHitFraction;
        if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            normal_ = normal;
            hit_ = true;
        }
        return m_closestHitFraction;
    }

    bool hit_ = false;
    btVector3 normal_{0, 1, 0};

private:
    const PhysicsWorld& world_;
    const CharacterController& self_;
    btVector3 direction_;
};

// Sums the push that would separate the probe from what it overlaps, over all contacts of one
// contactTest; each pass needs a new instance.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const PhysicsWorld& world, const CharacterController& self,
                    const btCollisionObject* probe)
        : world_(world), self_(self), probe_(probe) {
        m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        m_collisionFilterMask = PhysicsWorld::kColliderGroup;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(world_, self_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Negative distance is penetration depth; contacts that merely touch, to within 0.0001,
        // add no push.
        if (cp.getDistance() >= -1e-4f)
            return 0;
        // The normal points from the other object towards the probe when the probe is A.
        btVector3 out = a->getCollisionObject() == probe_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push_ += out * -cp.getDistance();
        return 0;
    }

    btVector3 push_{0, 0, 0};

private:
    const PhysicsWorld& world_;
    const CharacterController& self_;
    const btCollisionObject* probe_;
};

} // namespace

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
    t.Field("center", &CharacterController::center_)
        .Accepting(physics::IsShapeOffset, physics::kShapeOffsetText);
    t.Field("radius", &CharacterController::radius_)
        .Accepting(physics::IsShapeLength, physics::kShapeLengthText);
    t.Field("height", &CharacterController::height_)
        .Accepting(physics::IsShapeLength, physics::kShapeLengthText);
    ENGINE_FIELD(slopeLimit);
    ENGINE_FIELD(stepOffset);
    ENGINE_FIELD(skinWidth);
    ENGINE_FIELD(minMoveDistance);
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const Vector3& scale, btTransform& offset) {
    const Vector3 s = glm::abs(scale);
    // The offset keeps the sign of the scale, so a mirrored object mirrors the centre, while the
    // sizes below use absolute values. With radius 0.5, height 2 and scale (2, 1, 3), the capsule
    // gets radius 1.5 and height 2.
    offset = btTransform(btQuaternion::getIdentity(), ToBt(center_ * scale));
    return physics::MakeCapsule(1, std::abs(radius_) * std::max(s.x, s.z), std::abs(height_) * s.y);
}

Vector3 CharacterController::CenterOffset() const {
    // Has to stay the same product as the offset in BuildShape, or sweeps would start away from
    // where the Bullet object sits. No rotation enters, since the body stays upright.
    return center_ * SyncedScale();
}

bool CharacterController::ContainsPoint(const Vector3& point) const {
    const Vector3 s = glm::abs(SyncedScale());
    const float r = std::abs(radius_) * std::max(s.x, s.z);
    // Half the length between the two end-sphere centres: 0.5 for the default height 2 and radius
    // 0.5. A height below the diameter gives 0, which tests a sphere.
    const float half = std::max(std::abs(height_) * s.y * 0.5f - r, 0.0f);
    const Vector3 mid = SyncedPosition() + CenterOffset();
    return physics::CapsuleContains(point, mid - Vector3(0, half, 0), mid + Vector3(0, half, 0), r);
}

void CharacterController::AppendTriangles(TriangleSoup& /*out*/) const {
    // A moving body is never walkable ground.
}

bool CharacterController::Sweep(const Vector3& from, const Vector3& motion, SweepHit& hit) const {
    PhysicsWorld* world = PhysicsWorld::Find();
    const float len = glm::length(motion);
    // False here also covers a missing world or shape and a motion too short to normalise; `hit`
    // is then left untouched.
    if (!world || !Shape() || len < 1e-6f)
        return false;
    const btVector3 start = ToBt(from + CenterOffset());
    const btTransform a(btQuaternion::getIdentity(), start);
    const btTransform b(btQuaternion::getIdentity(), start + ToBt(motion));
    SweepCallback callback(*world, *this, ToBt(motion / len));
    world->Bullet().convexSweepTest(static_cast<const btConvexShape*>(Shape()), a, b, callback);
    if (!callback.hit_)
        return false;
    // The fraction runs from 0 to 1 along the motion, so scaling by its length gives world units.
    hit.distance = callback.m_closestHitFraction * len;
    hit.normal = glm::normalize(FromBt(callback.normal_));
    return true;
}

Vector3 CharacterController::Depenetrate(const Vector3& start) const {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world || !Shape())
        return start;
    btCollisionObject probe;
    probe.setCollisionShape(Shape());
    Vector3 pos = start;
    // Leaving one overlap can cause another, so the test repeats from each new position. After
    // four passes the last position is used even if some overlap remains.
    for (int i = 0; i < 4; ++i) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos + CenterOffset())));
        OverlapCallback callback(*world, *this, &probe);
        world->Bullet().contactTest(&probe, callback);
        if (callback.push_.length2() < 1e-10f)
            break;
        // The extra one percent carries the capsule just past the surface instead of leaving it
        // exactly touching.
        pos += FromBt(callback.push_) * 1.01f;
    }
    return pos;
}

Vector3 CharacterController::Slide(const Vector3& start, const Vector3& motion, int& flags) const {
    const float floorCos = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const float gap = Gap(skinWidth);
    Vector3 pos = start;
    Vector3 remaining = motion;
    // Each pass travels up to a surface and turns the rest of the motion along it. The cap ends
    // the bouncing in tight corners, dropping whatever motion is left.
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(remaining);
        if (len < 1e-5f)
            break;
        SweepHit hit;
        if (!Sweep(pos, remaining, hit)) {
            pos += remaining;
            break;
        }
        const Vector3 dir = remaining / len;
        // Stops short of the surface by the gap; when already closer than that it stays put rather
        // than backing away.
        const float travel = std::max(hit.distance - gap, 0.0f);
        pos += dir * travel;
        Vector3 n = hit.normal;
        // The limit becomes a cosine because n.y is the cosine of the slope angle: 45 degrees
        // needs n.y of about 0.707. The tolerance lets a slope exactly at the limit count as
        // floor.
        if (n.y >= floorCos - 1e-4f) {
            flags |= CollisionFlags::Below;
        } else if (n.y <= -0.5f) {
            flags |= CollisionFlags::Above;
        } else {
            flags |= CollisionFlags::Sides;
            // A wall or a too-steep slope: slide along it without gaining height.
            Vector3 flat(n.x, 0.0f, n.z);
            if (glm::length(flat) > 1e-4f)
                n = glm::normalize(flat);
        }
        remaining = dir * (len - travel);
        // Removes the part pointing into the surface. With (0.61, 0, 0) left and a wall normal of
        // (-0.707, 0, 0.707), about (0.305, 0, 0.305) remains; head-on, nothing does.
        remaining -= n * glm::dot(remaining, n);
    }
    return pos;
}

int CharacterController::Move(const Vector3& motion) {
    Transform* t = transform();
    const Vector3 start = t->position();
    PhysicsWorld* world = PhysicsWorld::Find();
    if (world && Registered())
        world->SyncForQuery();
    if (!world || !Registered() || !Shape()) {
        // Not in a physics world (switched off, or no shape): nothing can stop the move.
        t->SetPosition(start + motion);
        flags_ = CollisionFlags::None;
        return flags_;
    }
    // A skipped move still counts as the last one: flags and velocity are cleared, so isGrounded
    // turns false.
    if (glm::length(motion) < minMoveDistance) {
        velocity_ = Vector3(0.0f);
        return flags_ = CollisionFlags::None;
    }
    const Vector3 from = Depenetrate(start);
    int flags = CollisionFlags::None;
    Vector3 end = Slide(from, motion, flags);

    // Blocked sideways: try once more stepped up by stepOffset, then settle back down.
    const Vector3 flatMotion(motion.x, 0.0f, motion.z);
    if ((flags & CollisionFlags::Sides) && stepOffset > 0.0f && glm::length(flatMotion) > 1e-4f) {
        int stepFlags = CollisionFlags::None;
        SweepHit up;
        // A low ceiling limits the rise, so the raised start does not begin inside it.
        const float rise = Sweep(from, Vector3(0, stepOffset, 0), up)
                               ? std::max(up.distance - Gap(skinWidth), 0.0f)
                               : stepOffset;
        Vector3 stepped = Slide(from + Vector3(0, rise, 0), flatMotion, stepFlags);
        SweepHit down;
        // Reaches down by the rise plus any downward motion, which the flat slide left out. If it
        // meets nothing, the plain slide result stands.
        if (Sweep(stepped, Vector3(0, -(rise + std::max(0.0f, -motion.y)), 0), down)) {
            const float floorCos = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
            // With the bottom 0.01 above the floor, a 0.3 rise and a 0.2 ledge, the sweep meets
            // the ledge after 0.11 and drops 0.10, ending 0.01 above it.
            stepped.y -= std::max(down.distance - Gap(skinWidth), 0.0f);
            const float gainedStep = glm::length(Vector3(stepped.x - from.x, 0, stepped.z - from.z));
            const float gainedFlat = glm::length(Vector3(end.x - from.x, 0, end.z - from.z));
            // The step is taken only if it lands on walkable floor and gets further horizontally
            // than the plain slide did.
            if (down.normal.y >= floorCos && gainedStep > gainedFlat + 1e-4f) {
                end = stepped;
                flags = (stepFlags & ~CollisionFlags::Sides) | CollisionFlags::Below;
            }
        }
    }

    t->SetPosition(end);
    world->SyncCollider(this);
    const float dt = Time::deltaTime();
    // Measured from before the overlap push, so being pushed out counts as speed; a zero frame
    // time gives zero instead of a division.
    velocity_ = dt > 0.0f ? (end - start) / dt : Vector3(0.0f);
    flags_ = flags;
    return flags_;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::deltaTime();
    PhysicsWorld* world = PhysicsWorld::Find();
    const float g = world ? world->gravity().y : -9.81f;
    // On the floor the speed restarts at one frame of gravity, not zero, so the move still presses
    // down and finds the floor again. At -9.81 and 0.02 s that is -0.196, a drop of about 0.004.
    fallSpeed_ = isGrounded() ? g * dt : fallSpeed_ + g * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (isGrounded())
        fallSpeed_ = 0.0f;
    return isGrounded();
}

} // namespace engine
