#pragma once
// A box collider: `size` along the object's axes around `center`, both scaled with the object.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)
public:
    /// Centre of the box in the object's local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value) { SetShapeField(center_, value); }
    /// Full size of the box in local units.
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& value) { SetShapeField(size_, value); }

    static void Reflect(TypeBuilder<BoxCollider>& t);

    void AppendTriangles(TriangleSoup& out) const override;
    bool ContainsPoint(const Vector3& point) const override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, btTransform& offset) override;

private:
    Vector3 center_{0.0f, 0.0f, 0.0f};
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

} // namespace engine
