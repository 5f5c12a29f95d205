#pragma once
// Base of the colliders: a shape on its object's layer that physics queries find and rigid bodies
// collide with. A collider is in the physics world while it is enabled on an active object; moving
// the object needs no call, because its transform tells the world, which takes the new pose
// before the next query or fixed step (see PhysicsWorld). Shape fields are set through setters for
// the same reason; scene data writes them before the collider joins the world.

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/math/Bounds.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;
class btTransform;
struct btDbvtNode;

namespace engine {

class PhysicsWorld;
class Rigidbody;
class ColliderTree;
struct TriangleSoup;
template <class T>
class TypeBuilder;

class Collider : public Component {
    ENGINE_COMPONENT(Collider, Component)
public:
    ~Collider() override;

    /// Reports overlaps with trigger messages instead of blocking bodies.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    static void Reflect(TypeBuilder<Collider>& t);

    /// The rigid body on this collider's object, or null.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the shape as of the last sync; zero-sized when not in the world.
    Bounds bounds() const;

    // --- engine-internal ---------------------------------------------------------------------
    /// Appends the surface in world space (navigation meshes are built from it).
    virtual void AppendTriangles(TriangleSoup& out) const = 0;
    /// True when `point` lies inside a solid convex shape; rays that start inside skip it.
    virtual bool ContainsPoint(const Vector3& /*point*/) const { return false; }
    /// True when a rigid body on the object may use this shape (convex shapes only).
    virtual bool CanBeDynamic() const { return true; }
    /// The Bullet object; null before the first sync.
    btCollisionObject* CollisionObject() const { return object_.get(); }
    /// The current shape; null when the fields describe none.
    btCollisionShape* Shape() const { return shape_.get(); }
    /// The shape's offset from the object's pivot (the collider's centre, scaled).
    const btTransform& ShapeOffset() const;
    /// True while the collider is enabled on an active object (even when it has no shape).
    bool Registered() const { return world_ != nullptr; }
    /// False for shapes that stay upright whatever the object's rotation (character bodies).
    virtual bool FollowsRotation() const { return true; }
    /// True for colliders that move by themselves (character bodies); they set off triggers.
    virtual bool MovesItself() const { return false; }
    /// True while the Bullet object is in the world.
    bool InWorld() const { return inWorld_; }
    /// Registration order; queries list colliders in this order.
    uint64_t Sequence() const { return sequence_; }
    /// Takes the object's world pose (the world calls it when the transform reported a move).
    void ApplyPose();
    /// Applies a trigger switch and rebuilds the shape when a rebuild is due; true when it rebuilt.
    bool CheckShape();
    /// True when the shape must be rebuilt at the next sync.
    bool ShapeDirty() const { return shapeDirty_; }
    /// The world pose used by the last sync.
    const Vector3& SyncedPosition() const { return position_; }
    const Quaternion& SyncedRotation() const { return rotation_; }
    const Vector3& SyncedScale() const { return scale_; }
    /// Set by the rigid body whose compound shape uses this collider's shape.
    void SetBody(Rigidbody* body);
    /// The world's change clock (PhysicsWorld::ChangeClock) at the last change of this collider's
    /// Bullet object: a move, a new shape, going in or out, a trigger switch, a new body.
    uint64_t ChangedAt() const { return changedAt_; }
    Rigidbody* Body() const { return body_; }

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;

    /// The shape of the current fields at world scale `scale` and its offset from the pivot; null
    /// (after logging why) when the fields describe no shape.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, btTransform& offset) = 0;
    /// Rebuilds the shape at the next sync; the shape setters call it.
    void MarkShapeDirty();
    /// Sets one field that shapes the collider; a new value rebuilds the shape at the next sync.
    template <class T>
    void SetShapeField(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        MarkShapeDirty();
    }
    /// World transform from the object's pose, for shapes that compute their own geometry.
    Matrix4x4 WorldMatrix() const;

private:
    friend class PhysicsWorld;
    friend class ColliderTree;
    /// Where the Bullet object sits: the synced pose with the shape's offset.
    btTransform WorldPose() const;
    /// Builds the shape anew; returns the previous one, still alive for its last users.
    std::unique_ptr<btCollisionShape> Rebuild();

    std::unique_ptr<btCollisionObject> object_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btTransform> offset_;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    Vector3 position_{0.0f, 0.0f, 0.0f};
    Quaternion rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale_{1.0f, 1.0f, 1.0f};
    uint64_t sequence_ = 0;
    size_t slot_ = 0;
    bool inWorld_ = false;
    bool isTrigger_ = false;
    bool shapeDirty_ = true;
    bool wasTrigger_ = false;
    // The offset's shift kept beside the pose, so a move does not chase the offset's pointer.
    Vector3 offsetShift_{0.0f};
    bool offsetTurns_ = false;
    // The broadphase box relative to the Bullet object's origin: a move without a turn shifts it
    // and needs no new one from the shape. Known from the first move after a rebuild.
    Vector3 boundsLow_{0.0f};
    Vector3 boundsHigh_{0.0f};
    bool boundsKnown_ = false;
    // The collider's leaf in one of the world's trees (solids or triggers) and that tree; null
    // while it is in neither.
    btDbvtNode* treeLeaf_ = nullptr;
    ColliderTree* leafTree_ = nullptr;
    // Whether the leaf waits for the next walk of its tree to follow a move, and where this
    // collider sits in that tree's list of them.
    bool leafNoted_ = false;
    size_t noteSlot_ = 0;
    // What the world must look at in its next sync (PhysicsWorld::kPoseDirty, kShapeDirty), and
    // where this collider sits in its list of them while queued.
    uint8_t dirty_ = 0;
    bool queued_ = false;
    size_t queueSlot_ = 0;
    // Whether the world's list of colliders whose boxes left their room holds this one, and where.
    bool escaped_ = false;
    size_t escapeSlot_ = 0;
    // Left out of the world since its box went beyond the world's reach (said once, until back).
    bool beyondReach_ = false;
    uint64_t changedAt_ = 0;
};

} // namespace engine
