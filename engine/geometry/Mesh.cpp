/*
 * Fills and checks a mesh's arrays and derives bounds and normals from them. Per-vertex arrays and
 * triangle indices are checked against the vertices held at that moment, so the vertices must be
 * set first. A rejected array is logged and leaves the previous one in place.
 */
#include "engine/geometry/Mesh.h"

#include "engine/base/Log.h"
#include "engine/math/VectorMath.h"

#include <fmt/format.h>

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    ++version_;
    vertices_ = std::move(vertices);
    RecalculateBounds();
}

bool Mesh::CheckPerVertex(size_t count, const char* what) const {
    // An empty array passes too, which is how a caller removes normals, uvs or weights.
    if (count == 0 || count == vertices_.size())
        return true;
    Log::Error("Mesh '{}': {} has {} entries but the mesh has {} vertices; ignored", name(), what, count,
               vertices_.size());
    return false;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    ++version_;
    if (CheckPerVertex(normals.size(), "normals"))
        normals_ = std::move(normals);
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    ++version_;
    if (CheckPerVertex(uv.size(), "uv"))
        uv_ = std::move(uv);
}

void Mesh::SetUV2(std::vector<Vector2> uv) {
    ++version_;
    if (CheckPerVertex(uv.size(), "uv2"))
        uv2_ = std::move(uv);
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    ++version_;
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh '{}': triangles has {} indices, not a multiple of 3; ignored", name(),
                   triangles.size());
        return;
    }
    // The whole list is checked before the move, so one bad index keeps the old triangles. With 4
    // vertices, index 3 passes and 4 is refused.
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || triangles[i] >= vertexCount()) {
            Log::Error("Mesh '{}': triangles[{}] = {} is not a vertex (there are {}); ignored", name(), i,
                       triangles[i], vertexCount());
            return;
        }
    }
    triangles_ = std::move(triangles);
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
    ++version_;
    if (CheckPerVertex(weights.size(), "boneWeights"))
        boneWeights_ = std::move(weights);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = vertices_.front(), hi = vertices_.front();
    for (const Vector3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    ++version_;
    std::vector<Vector3> sums(vertices_.size(), Vector3(0.0f));
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Left-handed: a clockwise triangle seen from the front has cross(b - a, c - a) facing the viewer.
        Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product is left unnormalised, so its length, twice the triangle's area, makes
        // larger faces count more: a right triangle with legs of 1 adds length 1, one with legs of
        // 2 adds 4.
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (Vector3& n : sums)
        n = VectorMath::Normalize(n);
    normals_ = std::move(sums);
}

void Mesh::Clear() {
    // The version keeps rising instead of restarting, so a cleared mesh does not repeat an earlier
    // number.
    ++version_;
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    uv2_.clear();
    triangles_.clear();
    boneWeights_.clear();
    bindposes_.clear();
    bounds_ = Bounds();
}

} // namespace engine
