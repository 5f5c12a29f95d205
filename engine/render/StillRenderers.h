#pragma once
// The mesh renderers whose boxes stand still, for the visibility pass. The gameplay camera moves a
// little nearly every frame; these are tested four at a time, their boxes kept side by side, and a
// renderer is written to only when its answer changed. Each box's sums are the one-by-one test's,
// made in the same order, so every answer is that test's.
// Most answers cannot change while the view moves a little: a block of four keeps, from its last
// test, how far the sums that decided its answers lay from their limits, and is tested again only
// once the planes and the camera may have moved that far since (with room for rounding).

#include "engine/math/Bounds.h"
#include "engine/render/Frustum.h"

#include <array>
#include <cmath>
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

    /// Takes the planes of `frustum` into the form SurelyMisses reads; called whenever it is set.
    void NotePlanes();
    /// True when Sees is false for every box of that layer lying within `radius` of `center`: the
    /// layer outside the mask, or the ball wholly beyond a plane by more than the rounding of
    /// Sees's own sums could make up. Asked before a moved renderer's box is made, so a box far
    /// out of view need not be. False whenever in doubt (never NotePlanes'd, non-finite parts).
    /// Inline: asked for every moved mesh renderer and view at each render step.
    bool SurelyMisses(const Vector3& center, float radius, int layer) const {
        if (layer < 0 || layer >= 32)
            return false;
        if ((cullingMask & (1 << layer)) == 0)
            return true;
        const float spread = std::abs(center.x) + std::abs(center.y) + std::abs(center.z);
        if (!(spread + radius < 1e30f) || !(radius >= 0.0f))
            return false; // NaN, infinities and sums near the float's limits are left to Sees
        // A plane cuts the ball away when the centre's side plus the ball's reach, both with room
        // for rounding, stays below zero.
        const float reach = radius * (1.0f + kBallSlack) + kBallSlack * spread;
#if defined(__SSE2__)
        const __m128 x = _mm_set1_ps(center.x), y = _mm_set1_ps(center.y), z = _mm_set1_ps(center.z);
        const __m128 r = _mm_set1_ps(reach);
        int outside = 0;
        for (size_t i = 0; i < 8; i += 4) {
            const __m128 side = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(ball.nx + i), x),
                                                      _mm_mul_ps(_mm_load_ps(ball.ny + i), y)),
                                           _mm_add_ps(_mm_mul_ps(_mm_load_ps(ball.nz + i), z), _mm_load_ps(ball.d + i)));
            const __m128 sum = _mm_add_ps(side, _mm_add_ps(_mm_mul_ps(_mm_load_ps(ball.reach + i), r),
                                                           _mm_load_ps(ball.slack + i)));
            outside |= _mm_movemask_ps(_mm_cmplt_ps(sum, _mm_setzero_ps()));
        }
        return outside != 0;
#else
        for (size_t i = 0; i < 6; ++i) {
            const float side = ball.nx[i] * center.x + ball.ny[i] * center.y + (ball.nz[i] * center.z + ball.d[i]);
            if (side + (ball.reach[i] * reach + ball.slack[i]) < 0.0f)
                return true;
        }
        return false;
#endif
    }
    // The share of the sums' sizes a ball must lie beyond a plane by: far more than the few
    // roundings of a world box's own sums (its centre and reach, the frame's world position against
    // the level by level one, the turns' lengths a hair off one), and little beside the distances
    // that matter.
    static constexpr float kBallSlack = 1e-3f;
    // Each plane's normal and distance, how far a ball of radius one reaches towards it (the sum of
    // the normal's absolute parts, at least its length) and the room left for the distance's
    // rounding; the two lanes past the sixth plane are zeros, which never cut.
    struct BallPlanes {
        alignas(16) float nx[8]{}, ny[8]{}, nz[8]{}, d[8]{}, reach[8]{}, slack[8]{};
    };
    BallPlanes ball;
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
    /// Blocks of four tested and blocks whose answers were known to stand, over all Updates.
    size_t blocksTested() const { return blocksTested_; }
    size_t blocksKept() const { return blocksKept_; }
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
    // What says whether a block's answers stand, kept apart from the boxes so the pass over the
    // blocks that stand reads little: the view of the block's last test (a Sight's number; 0:
    // none), the farthest any held box reaches from that camera's position (|centre - position|
    // summed over the axes, plus the extents), and how far a deciding sum may move before an
    // answer can change (negative: no room).
    struct Check {
        std::uint32_t sight = 0;
        float reach = 0.0f;
        float room = -1.0f;
    };
    /// The block's SeenBy, setting `check`'s reach and room from the sums made.
    static int Measure(const Block& block, const CullView& view, float guard, Check& check);
    // A view blocks were last tested against, and how far the view now may have moved from it: a
    // sum of a box within `reach` of it moves at most turn * reach + shift.
    struct Sight {
        std::uint32_t number = 0;
        std::array<Vector4, 6> planes{};
        Vector3 position{0.0f};
        Vector3 forward{0.0f};
        std::uint64_t culling = 0;   // the cullings_ it was taken in
        float guard = 0.0f;          // room kept for rounding, from the view's own sizes
        std::uint64_t measured = 0;  // the Update turn and shift were worked out in
        bool comparable = false;     // the mask and distances are the view's now, the sums finite
        float turn = 0.0f;
        float shift = 0.0f;
        size_t blocks = 0;           // blocks whose last test this is
    };
    static constexpr size_t kSights = 4;
    std::array<Sight, kSights> sights_{};
    // Of each sight brought up to this Update's view: its number (0 when it may not be used),
    // turn and shift.
    struct Near {
        std::uint32_t number = 0;
        float turn = 0.0f;
        float shift = 0.0f;
    };
    std::array<Near, kSights> near_{};
    std::vector<Check> checks_; // one a block
    std::uint32_t lastSight_ = 0;
    std::uint64_t updates_ = 0;
    size_t blocksTested_ = 0;
    size_t blocksKept_ = 0;
    // The mask and layer distances of the last view, and a count of their changes: a sight taken
    // under others is of no use.
    struct Culling {
        int mask = 0;
        bool spherical = false;
        std::array<float, 32> distances{};
    };
    Culling culling_;
    std::uint64_t cullings_ = 0;
    void NoteCulling(const CullView& view);
    /// Works out how far the view may have moved from the sight, once an Update.
    void Bring(Sight& sight, const CullView& view);
    /// A new sight of the view. The blocks of the sight whose place it takes are carried over
    /// to it: their room less how far the view moved from the old one.
    const Sight& Take(const CullView& view);
    /// Tests block b against the views; `now` and `guard` are this Update's sight, taken when
    /// first needed.
    void Test(size_t b, std::span<const CullView> views, std::uint32_t& now, float& guard, bool all);
    /// Writes the block's answers: those that changed, or with `all` every one.
    static void Answer(Block& block, int seen, bool all);
    /// The block's last test is now of no sight.
    void Unsight(Check& check);
    std::vector<Block> blocks_;
    size_t held_ = 0;
    size_t removed_ = 0;
    bool written_ = false; // every held renderer's flag is its block's answer
};

} // namespace engine
