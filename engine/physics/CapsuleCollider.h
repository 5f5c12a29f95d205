#pragma once
// A capsule collider: a cylinder with hemispherical ends along one local axis. `height` is the
// full length including both ends (never less than the diameter).

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider, Collider)
public:
    /// Centre of the capsule in the object's local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value) { SetShapeField(center_, value); }
    /// Radius in local units.
    float radius() const { return radius_; }
    void SetRadius(float value) { SetShapeField(radius_, value); }
    /// Full length including the rounded ends, in local units.
    float height() const { return height_; }
    void SetHeight(float value) { SetShapeField(height_, value); }
    /// Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return direction_; }
    void SetDirection(int value) { SetShapeField(direction_, value); }

    static void Reflect(TypeBuilder<CapsuleCollider>& t);

    void AppendTriangles(TriangleSoup& out) const override;
    bool ContainsPoint(const Vector3& point) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, btTransform& offset) override;

private:
    Vector3 center_{0.0f, 0.0f, 0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
