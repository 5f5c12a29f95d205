#pragma once
// A sphere collider of `radius` around `center`; the radius scales with the object's largest axis.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider, Collider)
public:
    /// Centre of the sphere in the object's local space.
    Vector3 center{0.0f, 0.0f, 0.0f};
    /// Radius in local units.
    float radius = 0.5f;

    static void Reflect(TypeBuilder<SphereCollider>& t);

    /// Radius in world units (scaled by the object's largest axis).
    float WorldRadius() const;
    void AppendTriangles(TriangleSoup& out) const override;
    bool ContainsPoint(const Vector3& point) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, btTransform& offset) override;
    void ShapeKey(ShapeKeyData& key) const override;
};

} // namespace engine
