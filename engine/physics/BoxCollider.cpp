/*
 * Turns one centre and size into three forms of the same box: a Bullet shape, a point test and
 * twelve triangles. The shape is built from the scale passed in and hands its centre back through
 * the offset. The point test reads the synced pose, while the triangles go through the transform's
 * own matrix.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflection.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeBounds.h"
#include "engine/physics/TriangleSoup.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Field("center", &BoxCollider::center_).Accepting(physics::IsShapeOffset, physics::kShapeOffsetText);
    t.Field("size", &BoxCollider::size_).Accepting(physics::IsShapeSize, physics::kShapeSizeText);
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale, btTransform& offset) {
    // Bullet needs some thickness; a flat box stays a thin slab.
    const Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(1e-4f));
    offset = btTransform(btQuaternion::getIdentity(), physics::ToBt(center_ * scale));
    return std::make_unique<btBoxShape>(physics::ToBt(half));
}

bool BoxCollider::ContainsPoint(const Vector3& point) const {
    // Undoes position and rotation but not scale, so centre and size must be scaled before they
    // are compared with this point.
    const Vector3 local = glm::inverse(SyncedRotation()) * (point - SyncedPosition());
    const Vector3 half = glm::abs(size_ * SyncedScale()) * 0.5f;
    const Vector3 d = glm::abs(local - center_ * SyncedScale());
    // Strict, so a point on a face is outside: at half size 1, a distance of 1 fails. A box flat
    // along one axis contains nothing.
    return d.x < half.x && d.y < half.y && d.z < half.z;
}

void BoxCollider::AppendTriangles(TriangleSoup& out) const {
    const Matrix4x4 m = transform()->localToWorldMatrix();
    auto world = [&m](const Vector3& p) { return Vector3(m * Vector4(p, 1.0f)); };
    const Vector3 h = size_ * 0.5f;
    const Vector3 mid = world(center_);
    // The soup may already hold vertices, so corner numbers count from here.
    int base = static_cast<int>(out.vertices.size());
    for (int i = 0; i < 8; ++i)
        out.AddVertex(
            world(center_ + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z)));
    // Each face by its four corner bits; its outside is away from the box's middle.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                    {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        const Vector3 faceMid =
            (out.vertices[size_t(base + f[0])] + out.vertices[size_t(base + f[2])]) * 0.5f;
        // Both triangles share the diagonal f[0] to f[2], whose midpoint is the face's middle. The
        // outward direction comes from world points, so it stays right under a mirroring scale.
        out.AddTriangle(base + f[0], base + f[1], base + f[2], faceMid - mid);
        out.AddTriangle(base + f[0], base + f[2], base + f[3], faceMid - mid);
    }
}

} // namespace engine
