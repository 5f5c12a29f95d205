#pragma once
// A box collider: `size` along the object's axes around `center`, both scaled with the object.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)
public:
    /// Centre of the box in the object's local space.
    Vector3 center{0.0f, 0.0f, 0.0f};
    /// Full size of the box in local units.
    Vector3 size{1.0f, 1.0f, 1.0f};

    static void Reflect(TypeBuilder<BoxCollider>& t);

    void AppendTriangles(TriangleSoup& out) const override;
    bool ContainsPoint(const Vector3& point) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, btTransform& offset) override;
    void ShapeKey(ShapeKeyData& key) const override;
};

} // namespace engine
