#pragma once
// Capsule helpers shared by the capsule collider and the character body; internal to engine/physics.

#include "engine/math/Types.h"

#include <memory>

class btCollisionShape;

namespace engine {
struct TriangleSoup;
}

namespace engine::physics {

/// A Bullet capsule along local axis 0, 1 or 2; `height` is the full length with the ends.
std::unique_ptr<btCollisionShape> MakeCapsule(int axis, float radius, float height);
/// True when `point` is closer than `radius` to the segment a-b.
bool CapsuleContains(const Vector3& point, const Vector3& a, const Vector3& b, float radius);
/// A coarse capsule surface around the segment a-b (for navigation geometry).
void AppendCapsule(TriangleSoup& out, const Vector3& a, const Vector3& b, float radius);

} // namespace engine::physics
