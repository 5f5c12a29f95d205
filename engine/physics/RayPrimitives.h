#pragma once
// Closed-form ray tests against the three primitive shapes (box, sphere, capsule); internal to
// engine/physics. Bullet meets a ray with those through a general convex cast, an iterative
// search that costs more than everything else a ray query does; the camera and the movement cast
// several rays a frame, so the query answers these shapes itself and leaves the rest to Bullet.

class btCollisionObject;
class btVector3;

namespace engine::physics {

/// What a closed-form test found.
enum class RayPrimitiveResult {
    NotPrimitive, ///< Another kind of shape: ask Bullet.
    Miss,
    Hit,
};

/// Tests the segment from-to against the object's shape when it is a box, sphere or capsule. On a
/// hit, `fraction` is the share of the segment before the surface and `normal` the world-space
/// surface normal there (unit length).
RayPrimitiveResult RayTestPrimitive(const btCollisionObject& object, const btVector3& from,
                                    const btVector3& to, float& fraction, btVector3& normal);

} // namespace engine::physics
