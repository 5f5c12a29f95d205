#pragma once
// A sphere collider of `radius` around `center`; the radius scales with the object's largest axis.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider, Collider)
public:
    /// Centre of the sphere in the object's local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value) { SetShapeField(center_, value); }
    /// Radius in local units.
    float radius() const { return radius_; }
    void SetRadius(float value) { SetShapeField(radius_, value); }

    static void Reflect(TypeBuilder<SphereCollider>& t);

    /// Radius in world units (scaled by the object's largest axis).
    float WorldRadius() const;
    void AppendTriangles(TriangleSoup& out) const override;
    bool ContainsPoint(const Vector3& point) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, btTransform& offset) override;

private:
    Vector3 center_{0.0f, 0.0f, 0.0f};
    float radius_ = 0.5f;
};

} // namespace engine
