#pragma once
// Holds the mesh a MeshRenderer on the same object draws; `mesh()` makes an own copy on first use.

#include "engine/core/Component.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

class Mesh;

class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter, Component)
public:
    /// Scene data: "mesh" (asset path).
    static void Reflect(TypeBuilder<MeshFilter>& t);

    MeshFilter();
    ~MeshFilter() override;
    MeshFilter(const MeshFilter&) = delete;
    MeshFilter& operator=(const MeshFilter&) = delete;
    /// Moves whenever a filter is made or freed, on any thread: a renderer keeps the filter it
    /// found on its object until then, instead of searching the components every frame.
    static std::uint64_t Generation() { return generation_.load(std::memory_order_relaxed); }
    /// Moves whenever any filter is given another mesh (its own copy included), on any thread.
    static std::uint64_t MeshChanges() { return meshChanges_.load(std::memory_order_relaxed); }

    /// The mesh as assigned, shared with other filters.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// This filter's own copy of the mesh, made on first use; null without a mesh.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

private:
    static inline std::atomic<std::uint64_t> generation_{1};
    static inline std::atomic<std::uint64_t> meshChanges_{1};
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

} // namespace engine
