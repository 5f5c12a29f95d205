#pragma once
// A character body: an upright capsule moved by Move(displacement), which slides along what it
// hits instead of passing through (triggers and its own object are ignored, as are layers set to
// ignore its own). It reports which sides touched something during the last move, so
// isGrounded is true after a move that pressed down onto a floor. It never turns or scales the
// object, and it is found by queries and sets off triggers like any collider.

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class CharacterController : public Collider {
    ENGINE_COMPONENT(CharacterController, Collider)
public:
    /// Centre of the capsule in the object's local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value) { SetShapeField(center_, value); }
    /// Radius of the capsule.
    float radius() const { return radius_; }
    void SetRadius(float value) { SetShapeField(radius_, value); }
    /// Full height of the capsule including the rounded ends.
    float height() const { return height_; }
    void SetHeight(float value) { SetShapeField(height_, value); }
    // The fields below steer moves and are read at each one; they need no setters.
    /// Steepest slope in degrees that counts as floor.
    float slopeLimit = 45.0f;
    /// Height of ledges the body steps up onto while moving sideways.
    float stepOffset = 0.3f;
    /// Gap kept between the capsule and what it touches.
    float skinWidth = 0.08f;
    /// Moves shorter than this are skipped.
    float minMoveDistance = 0.001f;

    static void Reflect(TypeBuilder<CharacterController>& t);

    /// Moves by `motion` (world units), sliding along obstacles; returns CollisionFlags bits.
    int Move(const Vector3& motion);
    /// Moves at `speed` (units per second, its y ignored) for this frame with gravity added;
    /// true when grounded afterwards.
    bool SimpleMove(const Vector3& speed);
    /// True when the last move touched a floor below.
    bool isGrounded() const { return (flags_ & CollisionFlags::Below) != 0; }
    /// CollisionFlags of the last move.
    int collisionFlags() const { return flags_; }
    /// Speed of the last move (displacement over the frame time).
    const Vector3& velocity() const { return velocity_; }

    void AppendTriangles(TriangleSoup& out) const override;
    bool ContainsPoint(const Vector3& point) const override;
    bool CanBeDynamic() const override { return false; }
    bool FollowsRotation() const override { return false; }
    bool MovesItself() const override { return true; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, btTransform& offset) override;

private:
    struct SweepHit {
        float distance = 0.0f;
        Vector3 normal{0.0f, 1.0f, 0.0f};
    };
    /// Sweeps the capsule with its pivot at `from` along `motion`; false when nothing is in the way.
    bool Sweep(const Vector3& from, const Vector3& motion, SweepHit& hit) const;
    /// Moves from `start` by `motion`, sliding along what it meets; adds CollisionFlags to `flags`.
    Vector3 Slide(const Vector3& start, const Vector3& motion, int& flags) const;
    /// Pushes the capsule at `start` out of what it overlaps.
    Vector3 Depenetrate(const Vector3& start) const;
    /// Offset of the capsule's middle from the pivot, in world units.
    Vector3 CenterOffset() const;

    Vector3 center_{0.0f, 0.0f, 0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int flags_ = CollisionFlags::None;
    Vector3 velocity_{0.0f, 0.0f, 0.0f};
    float fallSpeed_ = 0.0f;
};

} // namespace engine
