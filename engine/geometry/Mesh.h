#pragma once
// Mesh data kept on the CPU: vertices, normals, two uv sets, triangles, skinning weights (four
// influences per vertex) and bind poses, with the bounds of the vertices. It stands below render
// and physics: the renderers draw it and the mesh collider builds its triangles from it.

#include "engine/assets/Asset.h"
#include "engine/math/Types.h"
#include "engine/math/Bounds.h"

#include <cstdint>
#include <vector>

namespace engine {

/// The bones that move one vertex and how much each counts (weights add up to 1).
struct BoneWeight {
    int boneIndex0 = 0;
    int boneIndex1 = 0;
    int boneIndex2 = 0;
    int boneIndex3 = 0;
    float weight0 = 0.0f;
    float weight1 = 0.0f;
    float weight2 = 0.0f;
    float weight3 = 0.0f;

    friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

class Mesh : public Asset {
public:
    Mesh() = default;
    const char* Kind() const override { return "Mesh"; }

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    /// Replaces the vertices and recomputes the bounds.
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& normals() const { return normals_; }
    /// One per vertex (or none); another count logs an error and is ignored.
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& uv() const { return uv_; }
    /// One per vertex (or none); another count logs an error and is ignored.
    void SetUV(std::vector<Vector2> uv);
    const std::vector<Vector2>& uv2() const { return uv2_; }
    void SetUV2(std::vector<Vector2> uv);
    const std::vector<int>& triangles() const { return triangles_; }
    /// Three indices per triangle, each naming a vertex; anything else logs an error and is ignored.
    void SetTriangles(std::vector<int> triangles);
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    /// One per vertex (or none); another count logs an error and is ignored.
    void SetBoneWeights(std::vector<BoneWeight> weights);
    /// For each bone, the inverse of its pose when the mesh was bound (mesh space to bone space).
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    void SetBindposes(std::vector<Matrix4x4> poses) { bindposes_ = std::move(poses); }

    /// The box around the vertices in mesh space.
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    /// Fits the bounds to the vertices again.
    void RecalculateBounds();
    /// Per-vertex normals as the normalised sum of the face normals around each vertex
    /// (clockwise triangles face the viewer, as the left-handed convention has it).
    void RecalculateNormals();
    /// Drops every array.
    void Clear();
    /// Grows with every change of the arrays, so a drawing back end uploads again only then.
    std::uint64_t version() const { return version_; }

private:
    bool CheckPerVertex(size_t count, const char* what) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Vector2> uv2_;
    std::vector<int> triangles_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

} // namespace engine
