#pragma once
// A capsule collider: a cylinder with hemispherical ends along one local axis. `height` is the
// full length including both ends (never less than the diameter).

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider, Collider)
public:
    /// Centre of the capsule in the object's local space.
    Vector3 center{0.0f, 0.0f, 0.0f};
    /// Radius in local units.
    float radius = 0.5f;
    /// Full length including the rounded ends, in local units.
    float height = 2.0f;
    /// Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;

    static void Reflect(TypeBuilder<CapsuleCollider>& t);

    void AppendTriangles(TriangleSoup& out) const override;
    bool ContainsPoint(const Vector3& point) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, btTransform& offset) override;
    void ShapeKey(ShapeKeyData& key) const override;
};

} // namespace engine
