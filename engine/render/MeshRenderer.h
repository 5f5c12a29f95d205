#pragma once
// Draws the mesh of the MeshFilter on the same object.

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer, Renderer)
public:
    /// The filter's mesh bounds moved into world space; a point at the object without a mesh.
    Bounds bounds() const override;
    bool HasGeometry() const override;
};

} // namespace engine
