#pragma once
// A body moved by the physics step: gravity, forces, velocity and collisions. Its shape is made of
// the convex, non-trigger colliders on its own object (one ball on the pivot is used as it is);
// the object's pivot is the centre of mass.
// A kinematic body follows its object (moved by game code) and pushes dynamic bodies; a dynamic
// body writes its pose to the object after each fixed step, and moving its object by hand
// teleports it. Bodies fall asleep after resting for a while and wake on forces or velocity.

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;
template <class T>
class TypeBuilder;

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kilograms (at least 1e-7).
    float mass = 1.0f;
    /// Linear damping: the share of velocity lost per second, roughly.
    float drag = 0.0f;
    /// Angular damping.
    float angularDrag = 0.05f;
    /// Whether gravity pulls the body.
    bool useGravity = true;
    /// Moved by its object instead of by forces.
    bool isKinematic = false;
    /// Axes the body may not move or turn along.
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    static void Reflect(TypeBuilder<Rigidbody>& t);

    /// Velocity in world units per second.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    /// Angular velocity in radians per second about the world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);
    /// True when all rotation is frozen.
    bool freezeRotation() const { return HasFlag(constraints, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool value);

    /// Adds a force in world space; Force and Acceleration act over the next step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds a force given in the object's own axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque in world space.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    /// True when the body rests and the step no longer moves it.
    bool IsSleeping() const;
    /// Puts the body to sleep until something wakes it.
    void Sleep();
    /// Wakes a sleeping body.
    void WakeUp();

    /// World position of the body (its object's).
    Vector3 position() const;
    /// World rotation of the body (its object's).
    Quaternion rotation() const;
    /// Moves a kinematic body to `p` during the next step (a dynamic body is teleported).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    // --- engine-internal ---------------------------------------------------------------------
    /// The collider that stands for this body in contact messages; null when it has none.
    Collider* PrimaryCollider() const;
    /// Rebuilds the compound shape from the object's colliders (a collider joined, left or changed).
    void CollidersChanged();
    /// A collider is being destroyed: stop using its shape at once.
    void DropCollider(Collider* collider);
    /// Before a fixed step: applies field edits and takes the object's pose when it moved.
    void PreStep();
    /// After a fixed step: writes a dynamic body's pose to its object.
    void PostStep();
    /// Brings the colliders that move with the body to its new pose.
    void SyncMembers(PhysicsWorld& world);
    /// The colliders that move with this body.
    const std::vector<Collider*>& Members() const { return members_; }
    btRigidBody* Body() const { return body_.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplySettings();
    void Rebuild(const std::vector<Collider*>& candidates);
    /// The shape Bullet collides: the compound of the members' shapes, or its one child.
    btCollisionShape* BodyShape() const;
    void TakeObjectPose();
    /// True when the body's box at its Bullet pose lies within the physics world's reach.
    bool WithinReach() const;
    /// Puts the body back at its object's pose, at rest, after a step it must not take (one error).
    void Hold();
    float AppliedMass() const;

    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> empty_;
    PhysicsWorld* world_ = nullptr;
    // Set by the physics world when the object's world pose may have changed (it watches the
    // transform, as it does for colliders); the next step then takes the object's pose.
    bool poseChanged_ = true;
    /// Colliders of the object that move with this body (their Body() points here).
    std::vector<Collider*> members_;
    Collider* primary_ = nullptr;
    bool shapeChanged_ = true;
    // Settings applied to Bullet, compared each step to pick up field edits.
    float appliedMass_ = -1.0f;
    float appliedDrag_ = -1.0f;
    float appliedAngularDrag_ = -1.0f;
    int appliedConstraints_ = -1;
    int appliedKinematic_ = -1;
    int appliedGravity_ = -1;
    Vector3 appliedWorldGravity_{0.0f, 0.0f, 0.0f};
    bool inWorld_ = false;
    // Left out of the world, or held by it, since its box went beyond the world's reach (said
    // once, until it is back within).
    bool beyondReach_ = false;
    // How far from the body's origin its shape's box reaches on any axis, whatever the turn (with
    // room to spare for the box's sums); negative when the shape gives no finite bound.
    float shapeReach_ = -1.0f;
};

} // namespace engine
