#pragma once
// World-space triangles gathered from colliders (for building navigation meshes). Triangles are
// stored so that cross(b - a, c - a) points out of the surface, whatever the source's winding.

#include "engine/math/Types.h"

#include <utility>
#include <vector>

namespace engine {

struct TriangleSoup {
    std::vector<Vector3> vertices;
    /// Three vertex indices per triangle.
    std::vector<int> indices;

    /// Adds a vertex and returns its index.
    int AddVertex(const Vector3& v) {
        vertices.push_back(v);
        return static_cast<int>(vertices.size()) - 1;
    }
    /// Adds a triangle whose outside faces `outward`; the winding is fixed to match.
    void AddTriangle(int a, int b, int c, const Vector3& outward) {
        const Vector3 n =
            glm::cross(vertices[size_t(b)] - vertices[size_t(a)], vertices[size_t(c)] - vertices[size_t(a)]);
        if (glm::dot(n, outward) < 0.0f)
            std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

} // namespace engine
