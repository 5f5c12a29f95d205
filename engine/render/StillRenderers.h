#pragma once
// The mesh renderers whose boxes stand still, for the visibility pass. The gameplay camera moves a
// little nearly every frame, so every renderer is tested again; these are tested four at a time,
// their boxes kept side by side, and a renderer is written to only when its answer changed. Each
// box's sums are the one-by-one test's, made in the same order, so every answer is that test's.

#include "engine/math/Bounds.h"
#include "engine/render/Frustum.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Renderer;

/// What the visibility pass reads of one camera: its planes, culling mask and per-layer distances.
struct CullView {
    int cullingMask = 0;
    bool spherical = false;
    std::array<float, 32> distances{};
    Frustum frustum;
    Vector3 position{0.0f};
    Vector3 forward{0.0f};

    /// True when the camera sees a box of that layer: the layer in its mask, the box in its
    /// volume and within the layer's distance.
    bool Sees(const Bounds& bounds, int layer) const {
        const bool layerSeen = layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0;
        return layerSeen && frustum.Intersects(bounds) && WithinLayerDistance(bounds, layer);
    }
    bool WithinLayerDistance(const Bounds& bounds, int layer) const;
};

/// True when any of the views sees the box.
inline bool SeenByAny(std::span<const CullView> views, const Bounds& bounds, int layer) {
    for (const CullView& view : views)
        if (view.Sees(bounds, layer))
            return true;
    return false;
}

class StillRenderers {
public:
    /// One renderer held, with the box and layer it is tested with.
    struct Member {
        Renderer* renderer = nullptr;
        Bounds box;
        int layer = 0;
    };
    /// True when a renderer of that layer may be held: one a mask can name.
    static bool Holds(int layer) { return layer >= 0 && layer < 32; }

    /// Holds `members` instead of the renderers held so far; each member's flag is written at the
    /// next Update. `members` is left empty.
    void Build(std::vector<Member>& members);
    /// Lets the renderer go (it moved, changed or was switched off); its flag is left as it is.
    void Remove(Renderer& renderer);
    /// Lets every renderer go.
    void Clear();
    /// Sets `isVisible` of every renderer held: true when any view sees it.
    void Update(std::span<const CullView> views);
    /// The flags were written otherwise: the next Update writes every one.
    void ForgetAnswers();

    size_t held() const { return held_; }
    size_t removed() const { return removed_; }
    /// Calls `f(const Member&)` for each renderer held.
    template <class F>
    void ForEachHeld(F&& f) const {
        for (const Block& block : blocks_)
            for (int k = 0; k < 4; ++k)
                if (block.renderer[k])
                    f(Member{block.renderer[k], block.Box(k), block.layer[k]});
    }

private:
    struct Block {
        alignas(16) float cx[4]{}, cy[4]{}, cz[4]{};
        alignas(16) float ex[4]{}, ey[4]{}, ez[4]{};
        int layer[4]{};
        alignas(16) std::int32_t layerBit[4]{}; // 1 << layer, for the mask
        Renderer* renderer[4]{};
        std::uint8_t held = 0;    // bit k: renderer[k] is held
        std::uint8_t visible = 0; // bit k: the answer last written to renderer[k]
        Bounds Box(int k) const;
        /// Bit k set when the view sees box k.
        int SeenBy(const CullView& view) const;
    };
    std::vector<Block> blocks_;
    size_t held_ = 0;
    size_t removed_ = 0;
    bool written_ = false; // every held renderer's flag is its block's answer
};

} // namespace engine
