#include "engine/physics/RayPrimitives.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

/// The entry of the ray o + t d (t in [0, 1]) into a sphere; false when it misses.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& centre, btScalar r, btScalar& t) {
    const btVector3 m = o - centre;
    const btScalar a = d.dot(d);
    const btScalar b = m.dot(d);
    const btScalar c = m.dot(m) - r * r;
    if (a <= btScalar(0))
        return false;
    const btScalar disc = b * b - a * c;
    if (disc < btScalar(0))
        return false;
    const btScalar root = (-b - std::sqrt(disc)) / a;
    if (root < btScalar(0) || root > btScalar(1))
        return false;
    t = root;
    return true;
}

/// Box given by its half extents, ray in the box's frame: slab test, entering face's normal.
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar& t, btVector3& n) {
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < btScalar(1e-12)) {
            if (o[i] < -half[i] || o[i] > half[i])
                return false;
            continue;
        }
        btScalar a = (-half[i] - o[i]) / d[i], b = (half[i] - o[i]) / d[i];
        btScalar s = -1; // entering through the face on the minus side
        if (a > b) {
            std::swap(a, b);
            s = 1;
        }
        if (a > enter) {
            enter = a;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, b);
        if (enter > leave)
            return false;
    }
    if (axis < 0)
        return false; // starts inside
    t = enter;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

/// Capsule around the segment from -h to +h on `up`, ray in the capsule's frame.
bool RayCapsule(const btVector3& o, const btVector3& d, int up, btScalar h, btScalar r, btScalar& t,
                btVector3& n) {
    bool hit = false;
    btScalar best = 2;
    // The side: the infinite cylinder, kept where the point lies between the end caps.
    const int u = (up + 1) % 3, v = (up + 2) % 3;
    const btScalar a = d[u] * d[u] + d[v] * d[v];
    if (a > btScalar(1e-12)) {
        const btScalar b = o[u] * d[u] + o[v] * d[v];
        const btScalar c = o[u] * o[u] + o[v] * o[v] - r * r;
        const btScalar disc = b * b - a * c;
        if (disc >= btScalar(0)) {
            const btScalar root = (-b - std::sqrt(disc)) / a;
            const btScalar along = o[up] + d[up] * root;
            if (root >= btScalar(0) && root <= btScalar(1) && along >= -h && along <= h) {
                best = root;
                n = o + d * root;
                n[up] = 0;
                hit = true;
            }
        }
    }
    // The end caps: the nearer sphere entry, when no side point came first.
    for (btScalar end : {-h, h}) {
        btVector3 centre(0, 0, 0);
        centre[up] = end;
        btScalar s;
        if (RaySphere(o, d, centre, r, s) && s < best) {
            const btVector3 p = o + d * s;
            // A cap counts on its own half only; elsewhere the side (or the other cap) is the surface.
            if ((end < 0 && p[up] > end) || (end > 0 && p[up] < end))
                continue;
            best = s;
            n = p - centre;
            hit = true;
        }
    }
    if (!hit)
        return false;
    t = best;
    return true;
}

} // namespace

RayPrimitiveResult RayTestPrimitive(const btCollisionObject& object, const btVector3& from,
                                    const btVector3& to, float& fraction, btVector3& normal) {
    const btCollisionShape* shape = object.getCollisionShape();
    const int type = shape->getShapeType();
    if (type != SPHERE_SHAPE_PROXYTYPE && type != BOX_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
        return RayPrimitiveResult::NotPrimitive;
    const btTransform& pose = object.getWorldTransform();
    const btTransform inverse = pose.inverse();
    const btVector3 o = inverse * from;
    const btVector3 d = inverse * to - o;
    btScalar t = 0;
    btVector3 n(0, 0, 0);
    bool hit = false;
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        hit = RaySphere(o, d, btVector3(0, 0, 0), r, t);
        n = o + d * t;
    } else if (type == BOX_SHAPE_PROXYTYPE) {
        hit = RayBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, n);
    } else {
        auto* capsule = static_cast<const btCapsuleShape*>(shape);
        hit = RayCapsule(o, d, capsule->getUpAxis(), capsule->getHalfHeight(), capsule->getRadius(), t, n);
    }
    if (!hit)
        return RayPrimitiveResult::Miss;
    const btScalar length = n.length();
    normal = pose.getBasis() * (length > btScalar(1e-12) ? n / length : -d.normalized());
    fraction = static_cast<float>(t);
    return RayPrimitiveResult::Hit;
}

} // namespace engine::physics
