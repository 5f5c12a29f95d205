#pragma once
// A collider made of triangles: `vertices` in the object's local space and `triangles` (three
// indices each, wound clockwise seen from the front, as the game's meshes are). Set them from
// scene data, take them from a mesh asset (`sharedMesh`, used while `vertices` is empty), or call
// SetMesh (a skinned mesh's current pose is baked with SkinnedMeshRenderer::BakeMesh and set on
// demand). Editing the shared mesh in place needs a MeshChanged call.
// A mesh without triangles is skipped with one error naming the object. A `convex` mesh uses
// the hull of its vertices and may move with a rigid body; a concave one is static.

#include "engine/physics/Collider.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;

namespace engine {

class Mesh;

class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider, Collider)
public:
    MeshCollider();
    ~MeshCollider() override;

    /// Vertex positions in local space.
    const std::vector<Vector3>& vertices() const { return vertices_; }
    /// Vertex indices, three per triangle.
    const std::vector<int>& triangles() const { return triangles_; }
    /// Use the convex hull of the vertices instead of the triangles.
    bool convex() const { return convex_; }
    void SetConvex(bool value) { SetShapeField(convex_, value); }
    /// Mesh asset to take the triangles from while `vertices` is empty.
    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    static void Reflect(TypeBuilder<MeshCollider>& t);

    /// Replaces the mesh; the shape is rebuilt at the next sync.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);
    /// Copies a mesh's vertices and triangles (for instance a baked skinned mesh).
    void SetMesh(const Mesh& mesh);
    /// Call after editing the shared mesh in place.
    void MeshChanged();

    void AppendTriangles(TriangleSoup& out) const override;
    bool CanBeDynamic() const override { return convex_; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, btTransform& offset) override;

private:
    bool Valid(std::string& why) const;
    const std::vector<Vector3>& Vertices() const;
    const std::vector<int>& Triangles() const;

    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
    std::shared_ptr<Mesh> sharedMesh_;
    // The cooked triangles; Bullet reads them in place, so they live as long as the shape.
    std::vector<int> cookedIndices_;
    std::vector<float> cookedVertices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshData_;
    std::unique_ptr<btBvhTriangleMeshShape> unscaled_;
    uint32_t version_ = 0;
    uint32_t cookedVersion_ = 0;
    bool reported_ = false; // the current mesh's fault was logged
};

} // namespace engine
