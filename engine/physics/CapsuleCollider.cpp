/*
 * Describes a capsule as a scaled radius and half the length of its straight part, which the
 * Bullet shape, the point test and the triangles all derive through one helper. The point test and
 * the triangles then place a segment in the world and leave the rest to the shared capsule
 * functions. Each use clamps the direction to 0..2.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/ShapeBounds.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider)

namespace {
// The scaled radius (largest of the two cross axes) and the scaled half length of the straight part.
void Scaled(const CapsuleCollider& c, const Vector3& scale, float& radius, float& halfCylinder) {
    const int axis = std::clamp(c.direction(), 0, 2);
    const Vector3 s = glm::abs(scale);
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    radius = std::abs(c.radius()) * across;
    // Half the full length minus one rounded end. Along Y with radius 0.5, height 2 and scale (1,
    // 3, 2), the radius becomes 1 and this 3 - 1 = 2. A height below the diameter gives 0, which
    // leaves a sphere.
    halfCylinder = std::max(std::abs(c.height()) * s[axis] * 0.5f - radius, 0.0f);
}

Vector3 Axis(int direction) {
    Vector3 a(0.0f);
    a[std::clamp(direction, 0, 2)] = 1.0f;
    return a;
}
} // namespace

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Field("center", &CapsuleCollider::center_).Accepting(physics::IsShapeOffset, physics::kShapeOffsetText);
    t.Field("radius", &CapsuleCollider::radius_).Accepting(physics::IsShapeLength, physics::kShapeLengthText);
    t.Field("height", &CapsuleCollider::height_).Accepting(physics::IsShapeLength, physics::kShapeLengthText);
    // No check is attached here, so an out-of-range direction can be stored and is clamped where
    // it is read.
    t.Field("direction", &CapsuleCollider::direction_);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale, btTransform& offset) {
    if (direction_ < 0 || direction_ > 2)
        LogWarning("direction {} is not 0, 1 or 2; using {}", direction_, std::clamp(direction_, 0, 2));
    float r = 0.0f, half = 0.0f;
    Scaled(*this, scale, r, half);
    offset = btTransform(btQuaternion::getIdentity(), physics::ToBt(center_ * scale));
    // MakeCapsule expects the full length, so both ends are added back: 2 * (2 + 1) = 6 for a half
    // length of 2 and radius 1.
    return physics::MakeCapsule(std::clamp(direction_, 0, 2), r, 2.0f * (half + r));
}

bool CapsuleCollider::ContainsPoint(const Vector3& point) const {
    float r = 0.0f, half = 0.0f;
    Scaled(*this, SyncedScale(), r, half);
    const Vector3 mid = SyncedPosition() + SyncedRotation() * (center_ * SyncedScale());
    // Only rotated, since the half length already includes the scale.
    const Vector3 axis = SyncedRotation() * Axis(direction_);
    return physics::CapsuleContains(point, mid - axis * half, mid + axis * half, r);
}

void CapsuleCollider::AppendTriangles(TriangleSoup& out) const {
    float r = 0.0f, half = 0.0f;
    const Transform* t = transform();
    Scaled(*this, t->lossyScale(), r, half);
    const Vector3 mid = t->TransformPoint(center_);
    const Vector3 axis = t->rotation() * Axis(direction_);
    physics::AppendCapsule(out, mid - axis * half, mid + axis * half, r);
}

} // namespace engine
