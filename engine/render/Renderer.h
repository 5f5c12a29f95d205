#pragma once
// Base of everything drawn: its materials (shared, or per-renderer copies made on first use of
// `material()`), shadow switches, and whether any camera saw it at the last render step.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Bounds.h"
#include "engine/render/WorldBounds.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Material;

ENGINE_ENUM(ShadowCastingMode, Off, On, TwoSided, ShadowsOnly)

class Renderer : public Component {
    ENGINE_COMPONENT(Renderer, Component)
public:
    /// Scene data: "materials" (asset paths), "shadowCastingMode", "receiveShadows", "sortingOrder".
    static void Reflect(TypeBuilder<Renderer>& t);

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    /// Order among renderers drawn in the same queue.
    int sortingOrder = 0;

    /// The first material as assigned (shared with every renderer that uses it); may be null.
    std::shared_ptr<Material> sharedMaterial() const;
    /// Replaces the first material (the renderer's own copy, if any, is dropped).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    /// This renderer's own copy of the first material, made on first use; later changes to it
    /// touch no other renderer. Null when there is no material.
    std::shared_ptr<Material> material();
    /// Same as SetSharedMaterial.
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    /// Own copies of every material, each made on first use.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
        SetSharedMaterials(std::move(materials));
    }

    /// True when any enabled camera saw the renderer at the last render step (frame step 7).
    bool isVisible() const { return visible_; }
    /// The box around what is drawn, in world space.
    virtual Bounds bounds() const;
    /// False when there is nothing to draw (no mesh); such renderers are never visible.
    virtual bool HasGeometry() const { return false; }
    /// bounds() when there is something to draw, null otherwise: what the visibility pass tests,
    /// in one call. Valid until the renderer or its object next changes.
    virtual const Bounds* DrawnBounds() const;

protected:
    // Asked for at every render step: kept between frames, worked out again when the pose moved.
    mutable WorldBounds worldBounds_;
    // What DrawnBounds points at for renderers whose box is not kept in worldBounds_.
    mutable Bounds drawn_;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    friend class StillRenderers;
    std::shared_ptr<Material> Instance(size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_; // slot holds this renderer's own copy
    bool visible_ = false;
    // What `visible_` was worked out from at the last render step: while the cameras' views, the
    // box and the layer all stand, the flag stands too. Views 0 is never current.
    struct Seen {
        std::uint64_t views = 0;
        Bounds bounds;
        int layer = 0;
    };
    Seen seen_;
    // The renderer's place among the render world's renderers that stand still, and how long
    // its box has stood while outside it: the place belongs to the renderer, not to its value, so
    // a copy starts outside the set and an assignment leaves the place as it was.
    struct StillPlace {
        std::int32_t slot = -1;        // among the still set's members; -1 when outside it
        std::uint32_t lastVersion = 0; // the kept box's version at the last render step
        std::uint32_t stillFrames = 0; // render steps since the kept box was last made
        std::int8_t kind = -1;         // 1: a plain MeshRenderer, the kind the still set holds; -1 unknown
        std::uint64_t stamp = 0;       // the anchor's world stamp when last asked for a ball
        StillPlace() = default;
        StillPlace(const StillPlace&) {}
        StillPlace& operator=(const StillPlace&) { return *this; }
    };
    StillPlace still_;
};

} // namespace engine
