#pragma once
// Holds the mesh a MeshRenderer on the same object draws; `mesh()` makes an own copy on first use.

#include "engine/core/Component.h"

#include <memory>

namespace engine {

class Mesh;

class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter, Component)
public:
    /// Scene data: "mesh" (asset path).
    static void Reflect(TypeBuilder<MeshFilter>& t);

    /// The mesh as assigned, shared with other filters.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// This filter's own copy of the mesh, made on first use; null without a mesh.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

} // namespace engine
