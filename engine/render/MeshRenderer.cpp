#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer)

const MeshFilter* MeshRenderer::FindFilter() const {
    // The generation is read before the search, so a filter made meanwhile is looked for again.
    const std::uint64_t generation = MeshFilter::Generation();
    kept_.filter = GetComponent<MeshFilter>();
    kept_.generation = generation;
    return kept_.filter;
}

Bounds MeshRenderer::bounds() const {
    const Bounds* drawn = DrawnBounds();
    return drawn ? *drawn : Renderer::bounds();
}

bool MeshRenderer::HasGeometry() const {
    const MeshFilter* filter = Filter();
    return filter && filter->sharedMesh();
}

} // namespace engine
