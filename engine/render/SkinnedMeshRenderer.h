#pragma once
// Draws a mesh bent by bones: each vertex follows up to four bones by its weights, relative to
// the bones' bind poses. BakeMesh gives the bent vertices as a plain mesh.

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

class Mesh;
class Transform;

class SkinnedMeshRenderer : public Renderer {
    ENGINE_COMPONENT(SkinnedMeshRenderer, Renderer)
public:
    /// Scene data: "mesh", "bones", "rootBone", "updateWhenOffscreen", "localBounds".
    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t);

    /// The mesh to bend (shared).
    std::shared_ptr<Mesh> sharedMesh;
    /// The bone transforms, in the order of the mesh's bind poses.
    std::vector<Ref<Transform>> bones;
    /// The bone the bounds follow; the renderer's own transform when empty.
    Ref<Transform> rootBone;
    /// Keeps bending while off screen.
    bool updateWhenOffscreen = false;

    /// The box around the mesh relative to the root bone: the mesh's bounds unless set.
    Bounds localBounds() const;
    void SetLocalBounds(const Bounds& bounds);

    /// The box around the mesh in world space.
    Bounds bounds() const override;
    bool HasGeometry() const override { return static_cast<bool>(sharedMesh); }
    const Bounds* DrawnBounds() const override;

    /// Writes the bent vertices and normals, in this renderer's local space, into `out` (with the
    /// mesh's triangles and uvs). A missing bone logs one error; the vertex's other bones then
    /// share its whole weight.
    void BakeMesh(Mesh& out) const;

private:
    Bounds localBounds_;
    bool hasLocalBounds_ = false;
};

} // namespace engine
