#include "engine/render/StillRenderers.h"

#include "engine/render/Renderer.h"
#include "engine/render/SameBits.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

void CullView::NotePlanes() {
    ball = BallPlanes{};
    const std::array<Vector4, 6>& planes = frustum.Planes();
    for (size_t i = 0; i < planes.size(); ++i) {
        const Vector4& p = planes[i];
        ball.nx[i] = p.x;
        ball.ny[i] = p.y;
        ball.nz[i] = p.z;
        ball.d[i] = p.w;
        ball.reach[i] = std::abs(p.x) + std::abs(p.y) + std::abs(p.z);
        ball.slack[i] = kBallSlack * std::abs(p.w);
    }
}

Bounds StillRenderers::Block::Box(int k) const {
    Bounds b;
    b.center = Vector3(cx[k], cy[k], cz[k]);
    b.extents = Vector3(ex[k], ey[k], ez[k]);
    return b;
}

#if defined(__SSE2__)
namespace {

// Bits of the four boxes whose layer the camera's mask holds.
inline int LayersSeen(const std::int32_t* layerBit, const CullView& view) {
    const __m128i mask = _mm_set1_epi32(view.cullingMask);
    const __m128i inMask = _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(layerBit)), mask);
    return ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(inMask, _mm_setzero_si128()))) & 0xF;
}

// The four boxes' offsets from the camera and their distances, as CullView::WithinLayerDistance
// works them out: the sums in glm's order (dot: x + y, then + z; length: the root of the same dot).
struct Distances {
    __m128 ox, oy, oz, distance;
    int within; // bits of the boxes within their layer's distance (0 = no limit)
};

inline Distances DistancesOfFour(const float* cx, const float* cy, const float* cz, const int* layer,
                                 const CullView& view) {
    alignas(16) float limit[4];
    for (int k = 0; k < 4; ++k)
        limit[k] = view.distances[static_cast<size_t>(layer[k])];
    Distances d;
    d.ox = _mm_sub_ps(_mm_load_ps(cx), _mm_set1_ps(view.position.x));
    d.oy = _mm_sub_ps(_mm_load_ps(cy), _mm_set1_ps(view.position.y));
    d.oz = _mm_sub_ps(_mm_load_ps(cz), _mm_set1_ps(view.position.z));
    if (view.spherical) {
        d.distance = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(d.ox, d.ox), _mm_mul_ps(d.oy, d.oy)),
                                            _mm_mul_ps(d.oz, d.oz)));
    } else {
        d.distance = _mm_add_ps(_mm_add_ps(_mm_mul_ps(d.ox, _mm_set1_ps(view.forward.x)),
                                           _mm_mul_ps(d.oy, _mm_set1_ps(view.forward.y))),
                                _mm_mul_ps(d.oz, _mm_set1_ps(view.forward.z)));
    }
    const __m128 limits = _mm_load_ps(limit);
    d.within = _mm_movemask_ps(
        _mm_or_ps(_mm_cmple_ps(limits, _mm_setzero_ps()), _mm_cmple_ps(d.distance, limits)));
    return d;
}

} // namespace
#endif

int StillRenderers::Block::SeenBy(const CullView& view) const {
#if defined(__SSE2__)
    // The layer in the mask and within its distance, as CullView::Sees works them out.
    const int layerSeen = LayersSeen(layerBit, view);
    if (layerSeen == 0)
        return 0;
    const int within = DistancesOfFour(cx, cy, cz, layer, view).within;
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

namespace {

// Room kept for rounding: a sum of a few products of floats is off the exact one by a few units in
// the last place of its terms' sizes (some 4e-7 of them); this is many times that.
constexpr float kRounding = 1e-5f;
// A bound worked out in floats is raised by this part of itself, for its own rounding.
constexpr float kRaise = 1.0f + 1e-4f;

float Across(const Vector3& v) {
    return std::abs(v.x) + std::abs(v.y) + std::abs(v.z);
}

} // namespace

int StillRenderers::Measure(const Block& block, const CullView& view, float guard, Check& check) {
    check.room = -1.0f;
    check.reach = 0.0f;
#if defined(__SSE2__)
    const float* cx = block.cx;
    const float* cy = block.cy;
    const float* cz = block.cz;
    const float* ex = block.ex;
    const float* ey = block.ey;
    const float* ez = block.ez;
    const int* layer = block.layer;
    const int held = block.held;
    // The sums SeenBy makes, in its order, kept to say how far each lies from its limit.
    const int layerSeen = LayersSeen(block.layerBit, view);
    const Distances near = DistancesOfFour(cx, cy, cz, layer, view);
    const __m128 ox = near.ox, oy = near.oy, oz = near.oz, distance = near.distance;
    const int within = near.within;
    __m128 leastSums;
    int unordered = 0;
    const int outside = view.frustum.OutsideOfFour(cx, cy, cz, ex, ey, ez, leastSums, unordered);
    const int seen = layerSeen & within & ~outside;

    alignas(16) float least[4], far[4], offX[4], offY[4], offZ[4];
    _mm_store_ps(least, leastSums);
    _mm_store_ps(far, distance);
    _mm_store_ps(offX, ox);
    _mm_store_ps(offY, oy);
    _mm_store_ps(offZ, oz);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float slack = kInf, farthest = 0.0f, size = 0.0f;
    for (int k = 0; k < 4; ++k) {
        if (!((held >> k) & 1))
            continue;
        const float extent = ex[k] + ey[k] + ez[k];
        const float r = std::abs(offX[k]) + std::abs(offY[k]) + std::abs(offZ[k]) + extent;
        const float c = std::abs(cx[k]) + std::abs(cy[k]) + std::abs(cz[k]) + extent;
        if (!(r >= 0.0f && c >= 0.0f && r < kInf && c < kInf))
            return seen; // a box not finite, or of negative size: tested every time
        farthest = std::max(farthest, r);
        size = std::max(size, c);
        if (!((layerSeen >> k) & 1))
            continue; // its layer out of the mask decides, whatever the view's planes
        const bool planesDecide = ((unordered >> k) & 1) == 0; // a NaN sum decides nothing for long
        const float byPlanes = planesDecide ? std::abs(least[k]) : -1.0f;
        const float limit = view.distances[static_cast<size_t>(layer[k])];
        const float byDistance = limit > 0.0f ? std::abs(limit - far[k]) : kInf;
        float s;
        if ((seen >> k) & 1)
            s = std::min(byPlanes, byDistance); // every one of its tests must keep passing
        else
            s = std::max((outside >> k) & 1 ? byPlanes : -1.0f, (within >> k) & 1 ? -1.0f : byDistance);
        if (!(s >= 0.0f))
            return seen; // a NaN on the way: tested every time
        slack = std::min(slack, s);
    }
    check.reach = farthest;
    check.room = slack * (1.0f - 1e-6f) - (2.0f * kRounding * size + guard);
    return seen;
#else
    (void)guard;
    return block.SeenBy(view);
#endif
}

void StillRenderers::NoteCulling(const CullView& view) {
    if (cullings_ != 0 && culling_.mask == view.cullingMask && culling_.spherical == view.spherical &&
        SameBits(culling_.distances, view.distances))
        return;
    culling_ = {view.cullingMask, view.spherical, view.distances};
    ++cullings_;
}

void StillRenderers::Bring(Sight& s, const CullView& view) {
    if (s.measured == updates_)
        return;
    s.measured = updates_;
    s.comparable = s.culling == cullings_;
    if (!s.comparable)
        return;
    // A box's sum against a plane is n . c + d + |n| . e; with the plane moved by (dn, dd), it moves
    // by dn . (c - p) + (dn . p + dd) + (|n'| - |n|) . e, at most turn * (|c - p| + |e|) + that
    // middle term, p the old camera position. A distance from the camera moves by no more than the
    // camera's move and, measured along its forward, the forward's turn times the same reach.
    const std::array<Vector4, 6>& now = view.frustum.Planes();
    const Vector3 f = glm::abs(view.forward - s.forward);
    float turn = std::max(std::max(f.x, f.y), f.z);
    float offset = 0.0f, moved = 0.0f, sizes = 0.0f;
    for (size_t i = 0; i < 6; ++i) {
        const Vector4 d = now[i] - s.planes[i];
        const Vector4 a = glm::abs(d);
        turn = std::max(turn, std::max(std::max(a.x, a.y), a.z));
        offset = std::max(offset, std::abs(d.x * s.position.x + d.y * s.position.y + d.z * s.position.z + d.w));
        moved = std::max(moved, a.w);
        sizes = std::max(sizes, std::abs(now[i].w));
    }
    const float step = glm::length(view.position - s.position);
    s.turn = turn * kRaise;
    s.shift = std::max(offset, step) * kRaise +
              kRounding * (turn * Across(s.position) + moved + sizes + Across(view.position));
    s.comparable = std::isfinite(s.turn) && std::isfinite(s.shift);
}

const StillRenderers::Sight& StillRenderers::Take(const CullView& view) {
    if (++lastSight_ == 0)
        lastSight_ = 1;
    Sight& slot = sights_[lastSight_ % kSights];
    size_t carried = 0;
    if (slot.blocks > 0) {
        // The blocks last tested against the sight going are carried over: from the new view a
        // box's sum lies within the old room less the move between the two views, and the box
        // within the old reach plus the camera's move.
        Bring(slot, view);
        const Sight* old = slot.comparable ? &slot : nullptr;
        const float carry = old ? Across(view.position - slot.position) * kRaise : 0.0f;
        for (Check& check : checks_) {
            if (check.sight != slot.number)
                continue;
            if (old) {
                check.room -= old->turn * check.reach + old->shift;
                check.reach = (check.reach + carry) * kRaise;
                check.sight = lastSight_;
                ++carried;
            } else {
                check = Check{};
            }
        }
    }
    slot = Sight{};
    slot.number = lastSight_;
    slot.planes = view.frustum.Planes();
    slot.position = view.position;
    slot.forward = view.forward;
    slot.culling = cullings_;
    float sizes = 0.0f;
    for (const Vector4& plane : slot.planes)
        sizes = std::max(sizes, std::abs(plane.w));
    slot.guard = kRounding * (sizes + Across(view.position));
    if (!std::isfinite(slot.guard))
        slot.guard = std::numeric_limits<float>::infinity(); // no room: every block is tested
    slot.measured = updates_;
    slot.comparable = true;
    slot.blocks = carried;
    // The view is the sight's own: a carried block's room already allows for the move to it.
    near_[lastSight_ % kSights] = {lastSight_, 0.0f, 0.0f};
    return slot;
}

void StillRenderers::Unsight(Check& check) {
    if (check.sight != 0) {
        Sight& s = sights_[check.sight % kSights];
        if (s.number == check.sight && s.blocks > 0)
            --s.blocks;
    }
    check = Check{};
}

void StillRenderers::Clear() {
    for (Block& block : blocks_)
        for (Renderer* r : block.renderer)
            if (r)
                r->still_.slot = -1;
    blocks_.clear();
    checks_.clear();
    for (Sight& sight : sights_)
        sight.blocks = 0;
    held_ = 0;
    removed_ = 0;
    written_ = false;
}

void StillRenderers::Build(std::vector<Member>& members) {
    Clear();
    blocks_.resize((members.size() + 3) / 4);
    checks_.assign(blocks_.size(), Check{});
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

void StillRenderers::Answer(Block& block, int seen, bool all) {
    seen &= block.held;
    const int changed = all ? block.held : (seen ^ block.visible) & block.held;
    block.visible = static_cast<std::uint8_t>(seen);
    for (int bits = changed; bits != 0; bits &= bits - 1) {
        const int k = __builtin_ctz(static_cast<unsigned>(bits));
        block.renderer[k]->visible_ = (seen >> k) & 1;
    }
}

void StillRenderers::Test(size_t b, std::span<const CullView> views, std::uint32_t& now, float& guard, bool all) {
    Block& block = blocks_[b];
    Check& check = checks_[b];
    if (block.held == 0)
        return;
    int seen = 0;
    if (views.size() == 1) {
        if (now == 0) {
            const Sight& taken = Take(views[0]);
            now = taken.number;
            guard = taken.guard;
        }
        Unsight(check);
        seen = Measure(block, views[0], guard, check);
        if (check.room >= 0.0f) {
            check.sight = now;
            ++sights_[now % kSights].blocks;
        }
    } else {
        Unsight(check);
        for (const CullView& view : views) {
            seen |= block.SeenBy(view);
            if ((seen & block.held) == block.held)
                break;
        }
    }
    ++blocksTested_;
    Answer(block, seen, all);
}

void StillRenderers::Update(std::span<const CullView> views) {
    ++updates_;
    const bool all = !written_;
    // Answers are carried between views of one camera; with several, each block is tested.
    const CullView* only = views.size() == 1 ? &views[0] : nullptr;
    std::uint32_t now = 0; // this view's sight, taken at the first block tested
    float guard = 0.0f;
    if (only) {
        NoteCulling(*only);
        for (size_t i = 0; i < kSights; ++i) {
            Sight& sight = sights_[i];
            near_[i] = Near{};
            if (sight.blocks == 0)
                continue;
            Bring(sight, *only);
            if (sight.comparable)
                near_[i] = {sight.number, sight.turn, sight.shift};
        }
    }
    size_t kept = 0;
    const size_t count = blocks_.size();
    for (size_t b = 0; b < count; ++b) {
        if (only) {
            // A block of no sight has no room, so it never stands here.
            const Check& check = checks_[b];
            const Near& from = near_[check.sight % kSights];
            if (from.number == check.sight && from.turn * check.reach + from.shift < check.room) {
                ++kept;
                if (!all)
                    continue; // every answer stands, and so does every flag
                Answer(blocks_[b], blocks_[b].visible, true);
                continue;
            }
        }
        Test(b, views, now, guard, all);
    }
    blocksKept_ += kept;
    written_ = true;
}

} // namespace engine
