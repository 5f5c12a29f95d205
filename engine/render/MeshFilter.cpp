/*
 * Swaps the mesh a filter holds and bumps counters shared by all filters, so that code keeping a
 * filter or mesh learns from a changed number that it must look again.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Reflection.h"
#include "engine/geometry/Mesh.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshFilter)

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) {
    t.Field("mesh", &MeshFilter::mesh_);
}

MeshFilter::MeshFilter() {
    generation_.fetch_add(1, std::memory_order_relaxed);
}

MeshFilter::~MeshFilter() {
    generation_.fetch_add(1, std::memory_order_relaxed);
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Whatever is assigned counts as shared, even through SetMesh, so the next mesh() call copies
    // it.
    owned_ = false;
    meshChanges_.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (mesh_ && !owned_) {
        auto copy = std::make_shared<Mesh>(*mesh_);
        copy->SetName(mesh_->name() + " Instance");
        copy->SetPath("");
        mesh_ = std::move(copy);
        owned_ = true;
        meshChanges_.fetch_add(1, std::memory_order_relaxed);
    }
    return mesh_;
}

} // namespace engine
