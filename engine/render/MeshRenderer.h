#pragma once
// Draws the mesh of the MeshFilter on the same object.

#include "engine/render/Renderer.h"

#include <cstdint>

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer, Renderer)
public:
    /// The filter's mesh bounds moved into world space; a point at the object without a mesh.
    Bounds bounds() const override;
    bool HasGeometry() const override;
    const Bounds* DrawnBounds() const override;

private:
    /// The first MeshFilter on the object, as GetComponent finds it.
    const MeshFilter* Filter() const;

    // The filter found last and the filter generation it was found in: no filter was made or
    // freed since, so the object's first one is still the same. Not carried over by a copy.
    struct KeptFilter {
        const MeshFilter* filter = nullptr;
        std::uint64_t generation = 0; // never a live generation
        KeptFilter() = default;
        KeptFilter(const KeptFilter&) {}
        KeptFilter& operator=(const KeptFilter&) {
            filter = nullptr;
            generation = 0;
            return *this;
        }
    };
    mutable KeptFilter kept_;
};

} // namespace engine
