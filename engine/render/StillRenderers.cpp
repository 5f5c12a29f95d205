#include "engine/render/StillRenderers.h"

#include "engine/render/Renderer.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

bool CullView::WithinLayerDistance(const Bounds& bounds, int layer) const {
    // Beyond the camera's per-layer distance (0 = no limit) a renderer is culled.
    if (layer < 0 || layer >= 32)
        return true;
    const float limit = distances[static_cast<size_t>(layer)];
    if (limit <= 0.0f)
        return true;
    const Vector3 offset = bounds.center - position;
    const float distance = spherical ? glm::length(offset) : glm::dot(offset, forward);
    return distance <= limit;
}

Bounds StillRenderers::Block::Box(int k) const {
    Bounds b;
    b.center = Vector3(cx[k], cy[k], cz[k]);
    b.extents = Vector3(ex[k], ey[k], ez[k]);
    return b;
}

int StillRenderers::Block::SeenBy(const CullView& view) const {
#if defined(__SSE2__)
    // The layer in the mask and within its distance, as CullView::Sees works them out; the
    // distance's sums in glm's order (dot: x + y, then + z; length: the root of the same dot).
    const __m128i mask = _mm_set1_epi32(view.cullingMask);
    alignas(16) float limit[4];
    for (int k = 0; k < 4; ++k)
        limit[k] = view.distances[static_cast<size_t>(layer[k])];
    const __m128i inMask = _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(layerBit)), mask);
    const int layerSeen = ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(inMask, _mm_setzero_si128()))) & 0xF;
    if (layerSeen == 0)
        return 0;
    const __m128 ox = _mm_sub_ps(_mm_load_ps(cx), _mm_set1_ps(view.position.x));
    const __m128 oy = _mm_sub_ps(_mm_load_ps(cy), _mm_set1_ps(view.position.y));
    const __m128 oz = _mm_sub_ps(_mm_load_ps(cz), _mm_set1_ps(view.position.z));
    __m128 distance;
    if (view.spherical) {
        distance = _mm_sqrt_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, ox), _mm_mul_ps(oy, oy)), _mm_mul_ps(oz, oz)));
    } else {
        distance = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, _mm_set1_ps(view.forward.x)),
                                         _mm_mul_ps(oy, _mm_set1_ps(view.forward.y))),
                              _mm_mul_ps(oz, _mm_set1_ps(view.forward.z)));
    }
    const __m128 limits = _mm_load_ps(limit);
    const int within = _mm_movemask_ps(
        _mm_or_ps(_mm_cmple_ps(limits, _mm_setzero_ps()), _mm_cmple_ps(distance, limits)));
    const int candidates = layerSeen & within;
    if (candidates == 0)
        return 0;
    return candidates & ~view.frustum.OutsideOfFour(cx, cy, cz, ex, ey, ez);
#else
    int seen = 0;
    for (int k = 0; k < 4; ++k)
        if (view.Sees(Box(k), layer[k]))
            seen |= 1 << k;
    return seen;
#endif
}

void StillRenderers::Clear() {
    for (Block& block : blocks_)
        for (Renderer* r : block.renderer)
            if (r)
                r->still_.slot = -1;
    blocks_.clear();
    held_ = 0;
    removed_ = 0;
    written_ = false;
}

void StillRenderers::Build(std::vector<Member>& members) {
    Clear();
    blocks_.resize((members.size() + 3) / 4);
    for (size_t i = 0; i < members.size(); ++i) {
        Block& block = blocks_[i / 4];
        const auto k = static_cast<int>(i % 4);
        const Member& m = members[i];
        block.cx[k] = m.box.center.x, block.cy[k] = m.box.center.y, block.cz[k] = m.box.center.z;
        block.ex[k] = m.box.extents.x, block.ey[k] = m.box.extents.y, block.ez[k] = m.box.extents.z;
        block.layer[k] = m.layer;
        block.layerBit[k] = static_cast<std::int32_t>(1u << m.layer);
        block.renderer[k] = m.renderer;
        block.held = static_cast<std::uint8_t>(block.held | (1 << k));
        m.renderer->still_.slot = static_cast<std::int32_t>(i);
    }
    held_ = members.size();
    members.clear();
}

void StillRenderers::Remove(Renderer& renderer) {
    const std::int32_t slot = renderer.still_.slot;
    renderer.still_.slot = -1;
    if (slot < 0 || static_cast<size_t>(slot) / 4 >= blocks_.size())
        return;
    Block& block = blocks_[static_cast<size_t>(slot) / 4];
    const int k = slot % 4;
    if (block.renderer[k] != &renderer)
        return;
    block.renderer[k] = nullptr;
    block.layer[k] = 0;
    block.layerBit[k] = 0;
    block.held = static_cast<std::uint8_t>(block.held & ~(1 << k));
    --held_;
    ++removed_;
}

void StillRenderers::ForgetAnswers() {
    written_ = false;
}

void StillRenderers::Update(std::span<const CullView> views) {
    const bool all = !written_;
    for (Block& block : blocks_) {
        if (block.held == 0)
            continue;
        int seen = 0;
        for (const CullView& view : views) {
            seen |= block.SeenBy(view);
            if ((seen & block.held) == block.held)
                break;
        }
        seen &= block.held;
        const int changed = all ? block.held : (seen ^ block.visible) & block.held;
        block.visible = static_cast<std::uint8_t>(seen);
        for (int bits = changed; bits != 0; bits &= bits - 1) {
            const int k = __builtin_ctz(static_cast<unsigned>(bits));
            block.renderer[k]->visible_ = (seen >> k) & 1;
        }
    }
    written_ = true;
}

} // namespace engine
