/*
 * Capsule geometry independent of any component: a Bullet shape from an axis and lengths, and a
 * containment test and triangles from a segment's two ends and a radius. A segment of no length is
 * valid in both of the latter and stands for a sphere.
 */
#include "engine/physics/CapsuleShape.h"

#include "engine/math/Mathf.h"
#include "engine/physics/TriangleSoup.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {

std::unique_ptr<btCollisionShape> MakeCapsule(int axis, float radius, float height) {
    const float r = std::max(radius, 1e-4f);
    // Bullet's capsule height leaves out the rounded ends: height 2 with radius 0.5 gives 1. Too
    // short a height gives 0.
    const float cylinder = std::max(height - 2.0f * r, 0.0f);
    switch (axis) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

bool CapsuleContains(const Vector3& point, const Vector3& a, const Vector3& b, float radius) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Position of the nearest segment point, from 0 at a to 1 at b. Equal ends would divide by
    // zero, so a is used.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(point - (a + ab * t)) < radius;
}

void AppendCapsule(TriangleSoup& out, const Vector3& a, const Vector3& b, float radius) {
    Vector3 axis = b - a;
    float len = glm::length(axis);
    axis = len > 1e-6f ? axis / len : Vector3(0, 1, 0);
    // Two unit vectors across the axis.
    const Vector3 helper = std::abs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    // The helper switches to X when the axis is close to Y, because the cross product of parallel
    // vectors has no length to normalize.
    const Vector3 u = glm::normalize(glm::cross(axis, helper));
    const Vector3 v = glm::cross(axis, u);
    const Vector3 mid = (a + b) * 0.5f;
    constexpr int segments = 12;
    // Each end is a cone from this tip to a ring of 12 points around the segment's end, giving 26
    // vertices and 48 triangles in all.
    const int tipA = out.AddVertex(a - axis * radius);
    const int tipB = out.AddVertex(b + axis * radius);
    const int ringA = static_cast<int>(out.vertices.size());
    for (int s = 0; s < segments; ++s) {
        const float theta = 2.0f * Mathf::PI * float(s) / float(segments);
        out.AddVertex(a + radius * (std::cos(theta) * u + std::sin(theta) * v));
    }
    const int ringB = static_cast<int>(out.vertices.size());
    for (int s = 0; s < segments; ++s) {
        const float theta = 2.0f * Mathf::PI * float(s) / float(segments);
        out.AddVertex(b + radius * (std::cos(theta) * u + std::sin(theta) * v));
    }
    auto add = [&](int i, int j, int k) {
        const Vector3 centroid =
            (out.vertices[size_t(i)] + out.vertices[size_t(j)] + out.vertices[size_t(k)]) / 3.0f;
        // The capsule is convex and mid lies inside it, so this direction points outward whatever
        // order the corners come in.
        out.AddTriangle(i, j, k, centroid - mid);
    };
    for (int s = 0; s < segments; ++s) {
        // Wraps round, so segment 11 joins back to ring point 0 and closes the surface.
        const int n = (s + 1) % segments;
        add(tipA, ringA + s, ringA + n);
        add(tipB, ringB + s, ringB + n);
        add(ringA + s, ringB + s, ringB + n);
        add(ringA + s, ringB + n, ringA + n);
    }
}

} // namespace engine::physics
