/*
 * Gives a centre and radius three forms: a Bullet ball to collide with, a point test, and a coarse
 * triangle mesh. In each, the radius grows by the largest absolute scale axis, so an unevenly
 * scaled object still gets a round ball. BuildShape works from the scale it is handed,
 * ContainsPoint from the synced pose, and AppendTriangles from the transform itself.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeBounds.h"
#include "engine/physics/TriangleSoup.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereCollider)

namespace {
float LargestAxis(const Vector3& s) {
    return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}
} // namespace

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Field("center", &SphereCollider::center_).Accepting(physics::IsShapeOffset, physics::kShapeOffsetText);
    t.Field("radius", &SphereCollider::radius_).Accepting(physics::IsShapeLength, physics::kShapeLengthText);
}

float SphereCollider::WorldRadius() const {
    return std::abs(radius_) * LargestAxis(transform()->lossyScale());
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale, btTransform& offset) {
    offset = btTransform(btQuaternion::getIdentity(), physics::ToBt(center_ * scale));
    // The floor of 1e-4 keeps the ball from having no size when the scale is zero on all axes.
    return std::make_unique<btSphereShape>(std::max(std::abs(radius_) * LargestAxis(scale), 1e-4f));
}

bool SphereCollider::ContainsPoint(const Vector3& point) const {
    const Vector3 mid = SyncedPosition() + SyncedRotation() * (center_ * SyncedScale());
    const float r = std::abs(radius_) * LargestAxis(SyncedScale());
    // Strictly less: a point exactly on the surface counts as outside, and a radius of zero
    // contains nothing.
    return glm::length(point - mid) < r;
}

void SphereCollider::AppendTriangles(TriangleSoup& out) const {
    const Vector3 mid = transform()->TransformPoint(center_);
    const float r = WorldRadius();
    constexpr int rings = 6;
    constexpr int segments = 12;
    const int top = out.AddVertex(mid + Vector3(0, r, 0));
    const int bottom = out.AddVertex(mid - Vector3(0, r, 0));
    const int first = static_cast<int>(out.vertices.size());
    for (int ring = 1; ring < rings; ++ring) {
        const float phi = Mathf::PI * float(ring) / float(rings);
        for (int s = 0; s < segments; ++s) {
            const float theta = 2.0f * Mathf::PI * float(s) / float(segments);
            out.AddVertex(mid + r * Vector3(std::sin(phi) * std::cos(theta), std::cos(phi),
                                            std::sin(phi) * std::sin(theta)));
        }
    }
    // Rings count from 1, as the poles are stored apart, and segment 12 wraps to 0 to close the
    // ring: at(2, 12) is first + 12.
    auto at = [first](int ring, int s) { return first + (ring - 1) * segments + (s % segments); };
    auto add = [&](int a, int b, int c) {
        const Vector3 centroid =
            (out.vertices[size_t(a)] + out.vertices[size_t(b)] + out.vertices[size_t(c)]) / 3.0f;
        // Both pole fans list their corners in the same order, so this outward direction is what
        // tells their facing apart.
        out.AddTriangle(a, b, c, centroid - mid);
    };
    // Each segment adds two pole triangles and two for each of the four bands between rings: 12 *
    // 10 = 120 in all.
    for (int s = 0; s < segments; ++s) {
        add(top, at(1, s), at(1, s + 1));
        add(bottom, at(rings - 1, s), at(rings - 1, s + 1));
        for (int ring = 1; ring < rings - 1; ++ring) {
            add(at(ring, s), at(ring + 1, s), at(ring + 1, s + 1));
            add(at(ring, s), at(ring + 1, s + 1), at(ring, s + 1));
        }
    }
}

} // namespace engine
