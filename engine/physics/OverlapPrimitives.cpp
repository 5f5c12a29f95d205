/*
 * Reduces each sphere overlap to one distance check: the centre, in the shape's frame, against the
 * nearest point of a core (point, box or segment), with the radii summed into the reach.
 */
#include "engine/physics/OverlapPrimitives.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine::physics {

OverlapPrimitiveResult SphereTestPrimitive(const btCollisionObject& object, const btVector3& centre,
                                           float radius) {
    const btCollisionShape* shape = object.getCollisionShape();
    const int type = shape->getShapeType();
    if (type != SPHERE_SHAPE_PROXYTYPE && type != BOX_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
        return OverlapPrimitiveResult::NotPrimitive;
    // The centre in the shape's own frame (the pose is rigid: shapes are built at world scale).
    const btVector3 p = object.getWorldTransform().invXform(centre);
    btScalar reach = btScalar(radius) + btScalar(kTouchTolerance);
    btVector3 nearest(0, 0, 0); // the point of the shape's core nearest to p
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        reach += static_cast<const btSphereShape*>(shape)->getRadius();
    } else if (type == BOX_SHAPE_PROXYTYPE) {
        // Bullet keeps a box's extents shrunk by its collision margin; this getter adds the margin
        // back, giving the full box.
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        // A centre inside the box clamps to itself, so the distance is zero and it counts as
        // touching.
        for (int i = 0; i < 3; ++i)
            nearest[i] = std::clamp(p[i], -half[i], half[i]);
    } else {
        auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const int up = capsule->getUpAxis();
        const btScalar h = capsule->getHalfHeight();
        // The half height leaves out the round caps, which the radius covers below.
        nearest[up] = std::clamp(p[up], -h, h);
        reach += capsule->getRadius();
    }
    // Squaring drops the sign, so radius must not be negative.
    return (p - nearest).length2() <= reach * reach ? OverlapPrimitiveResult::Touching
                                                     : OverlapPrimitiveResult::Apart;
}

} // namespace engine::physics
