#pragma once
// Draws the mesh of the MeshFilter on the same object.

#include "engine/geometry/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

#include <cstdint>

namespace engine {

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer, Renderer)
public:
    /// The filter's mesh bounds moved into world space; a point at the object without a mesh.
    Bounds bounds() const override;
    bool HasGeometry() const override;
    const Bounds* DrawnBounds() const override;

    /// Counts the world boxes made so far.
    std::uint32_t boxVersion() const { return worldBounds_.version(); }

private:
    /// The first MeshFilter on the object, as GetComponent finds it.
    const MeshFilter* Filter() const {
        return kept_.generation == MeshFilter::Generation() ? kept_.filter : FindFilter();
    }
    const MeshFilter* FindFilter() const;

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
