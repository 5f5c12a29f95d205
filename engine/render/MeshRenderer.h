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
    const Bounds* DrawnBounds() const override {
        const Bounds* local = LocalBounds();
        return local ? &BoxAt(*local, transform()->worldStamp()) : nullptr;
    }
    /// DrawnBounds in parts, for the visibility pass, which knows the type and reads the stamp
    /// once: the box for the mesh's box `local` at the world pose stamped `stamp`, kept or made.
    const Bounds& BoxAt(const Bounds& local, std::uint64_t stamp) const {
        return worldBounds_.Of(*transform(), local, stamp);
    }
    /// True when BoxAt would answer with the kept box, making none.
    bool BoxStands(const Bounds& local, std::uint64_t stamp) const { return worldBounds_.Holds(local, stamp); }

    /// The filter's mesh bounds in the object's own space; null without a mesh.
    const Bounds* LocalBounds() const {
        const MeshFilter* filter = Filter();
        return filter && filter->sharedMesh() ? &filter->sharedMesh()->bounds() : nullptr;
    }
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
