#pragma once
// Closed-form sphere overlap tests against the three primitive shapes (box, sphere, capsule);
// internal to engine/physics. Bullet answers a sphere against one shape by building a contact
// manifold and a collision algorithm on the heap and running its general convex search, which
// costs several times more than finding the candidates in the tree; the characters, critters and
// camera ask for overlaps every frame, so the query answers these shapes itself and leaves the
// rest (meshes, terrain) to Bullet.

class btCollisionObject;
class btVector3;

namespace engine::physics {

/// What a closed-form test found.
enum class OverlapPrimitiveResult {
    NotPrimitive, ///< Another kind of shape: ask Bullet.
    Apart,
    Touching,
};

/// How far apart two surfaces may be and still count as touching (what Bullet's contact test
/// reports as a touch).
constexpr float kTouchTolerance = 1e-4f;

/// Tests the sphere around `centre` (world space) against the object's shape when it is a box,
/// sphere or capsule: Touching when the two touch or one lies inside the other.
OverlapPrimitiveResult SphereTestPrimitive(const btCollisionObject& object, const btVector3& centre,
                                           float radius);

} // namespace engine::physics
