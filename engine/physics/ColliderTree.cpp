#include "engine/physics/ColliderTree.h"

#include "engine/physics/Collider.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// How much wider than a segment the box around it is taken: far beyond the rounding of the box
// tests at the sizes involved (a few float steps, some 1e-7 of the largest coordinate).
btVector3 Margin(const btVector3& low, const btVector3& high) {
    const btVector3 size = low.absolute();
    const btVector3 other = high.absolute();
    const btScalar scale = std::max(std::max(std::max(size.x(), size.y()), std::max(size.z(), other.x())),
                                    std::max(std::max(other.y(), other.z()), btScalar(1)));
    const btScalar margin = btScalar(1e-3) * scale;
    return btVector3(margin, margin, margin);
}

} // namespace

ColliderTree::Ray::Ray(const btVector3& start, const btVector3& end) : from(start) {
    // As Bullet's broadphase ray walk sets its ray up, so the leaves crossed are the same.
    btVector3 dir = end - start;
    dir.normalize();
    for (int axis = 0; axis < 3; ++axis) {
        inverse[axis] = dir[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[axis];
        signs[axis] = inverse[axis] < btScalar(0);
    }
#if defined(__SSE2__)
    from4 = _mm_set_ps(0.0f, from[2], from[1], from[0]);
    inverse4 = _mm_set_ps(0.0f, inverse[2], inverse[1], inverse[0]);
    backward = _mm_castsi128_ps(_mm_set_epi32(0, signs[2] ? -1 : 0, signs[1] ? -1 : 0, signs[0] ? -1 : 0));
#endif
    lambdaMax = dir.dot(end - start);
    reach = lambdaMax;
    btVector3 low = start, high = start;
    low.setMin(end);
    high.setMax(end);
    const btVector3 margin = Margin(low, high);
    around = btDbvtVolume::FromMM(low - margin, high + margin);
}

ColliderTree::Fan::Fan(std::span<const Ray> fanRays) : rays(fanRays), around(fanRays[0].around) {
    for (size_t i = 1; i < rays.size(); ++i)
        Merge(around, rays[i].around, around);
    all = (1u << rays.size()) - 1u;
#if defined(__SSE2__)
    // Lanes past the last ray repeat the first; `all` leaves them out.
    alignas(16) float lanes[10][4];
    for (size_t k = 0; k < 4; ++k) {
        const Ray& ray = rays[k < rays.size() ? k : 0];
        for (int axis = 0; axis < 3; ++axis) {
            lanes[axis][k] = ray.from[axis];
            lanes[3 + axis][k] = ray.inverse[axis];
            std::uint32_t bits = ray.signs[axis] ? 0xffffffffu : 0u;
            std::memcpy(&lanes[6 + axis][k], &bits, sizeof bits);
        }
        lanes[9][k] = ray.lambdaMax;
    }
    for (int axis = 0; axis < 3; ++axis) {
        from[axis] = _mm_load_ps(lanes[axis]);
        inverse[axis] = _mm_load_ps(lanes[3 + axis]);
        backward[axis] = _mm_load_ps(lanes[6 + axis]);
    }
    lambdaMax = _mm_load_ps(lanes[9]);
#endif
}

unsigned ColliderTree::Fan::Crosses(const btDbvtNode& node, btScalar* entries) const {
    if (!Intersect(node.volume, around))
        return 0;
#if defined(__SSE2__)
    // Ray::Crosses for each lane: the slab distances by the same two steps, then its comparisons
    // and picks (max_ps(a, b) is a > b ? a : b, min_ps(a, b) a < b ? a : b), NaN and all.
    __m128 enters[3], leaves[3];
    for (int axis = 0; axis < 3; ++axis) {
        const __m128 low = _mm_set1_ps(node.volume.Mins()[axis]);
        const __m128 high = _mm_set1_ps(node.volume.Maxs()[axis]);
        const __m128& back = backward[axis];
        enters[axis] = _mm_mul_ps(
            _mm_sub_ps(_mm_or_ps(_mm_and_ps(back, high), _mm_andnot_ps(back, low)), from[axis]), inverse[axis]);
        leaves[axis] = _mm_mul_ps(
            _mm_sub_ps(_mm_or_ps(_mm_and_ps(back, low), _mm_andnot_ps(back, high)), from[axis]), inverse[axis]);
    }
    const __m128 apartY =
        _mm_or_ps(_mm_cmpgt_ps(enters[0], leaves[1]), _mm_cmpgt_ps(enters[1], leaves[0]));
    __m128 tmin = _mm_max_ps(enters[1], enters[0]);
    __m128 tmax = _mm_min_ps(leaves[1], leaves[0]);
    const __m128 apartZ = _mm_or_ps(_mm_cmpgt_ps(tmin, leaves[2]), _mm_cmpgt_ps(enters[2], tmax));
    tmin = _mm_max_ps(enters[2], tmin);
    tmax = _mm_min_ps(leaves[2], tmax);
    _mm_store_ps(entries, tmin);
    const __m128 ahead = _mm_and_ps(_mm_cmplt_ps(tmin, lambdaMax), _mm_cmpgt_ps(tmax, _mm_setzero_ps()));
    return static_cast<unsigned>(_mm_movemask_ps(_mm_andnot_ps(_mm_or_ps(apartY, apartZ), ahead))) & all;
#else
    unsigned crossing = 0;
    for (size_t i = 0; i < rays.size(); ++i)
        if (rays[i].Crosses(node, entries[i]))
            crossing |= 1u << i;
    return crossing;
#endif
}

void ColliderTree::Place(Collider& collider, const btVector3& min, const btVector3& max) {
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    if (!collider.treeLeaf_) {
        // Most colliders never move: their leaves stay tight. Wider than a house along the
        // ground is a floor, a ground tile or a long wall, whose leaf goes with the wide ones.
        const btVector3 size = max - min;
        const bool wide = std::max(size.x(), size.z()) >= btScalar(16);
        collider.treeLeaf_ = (wide ? wide_ : tree_).insert(box, &collider);
        collider.leafTree_ = this;
        ++inserted_;
        Changed(box);
        return;
    }
    if (collider.treeLeaf_->volume.Contain(box))
        return;
    // It moves: the new leaf reaches a quarter of its size (and a little more) around it, and goes
    // back in near its old place in the tree.
    const btVector3 size = max - min;
    const btScalar reach = btScalar(0.1) + btScalar(0.25) * std::max({size.x(), size.y(), size.z()});
    const btVector3 pad(reach, reach, reach);
    btDbvtVolume reached = btDbvtVolume::FromMM(min - pad, max + pad);
    btDbvtVolume both;
    Merge(collider.treeLeaf_->volume, reached, both);
    Changed(both);
    TreeOf(collider.treeLeaf_).update(collider.treeLeaf_, reached);
}

void ColliderTree::Settle() {
    if (!SettleDue())
        return;
    // The rebuild splits the leaves by their boxes, which must be the current ones.
    CatchUp();
    // Split down to groups of 8: Bullet's default pairs up to 128 leaves by trying every pair,
    // which costs far more than it gains on scenes of thousands.
    tree_.optimizeTopDown(8);
    wide_.optimizeTopDown(8);
    inserted_ = 0;
}

void ColliderTree::Remove(Collider& collider) {
    if (!collider.treeLeaf_ || collider.leafTree_ != this)
        return;
    Unnote(collider);
    Changed(collider.treeLeaf_->volume);
    TreeOf(collider.treeLeaf_).remove(collider.treeLeaf_);
    collider.treeLeaf_ = nullptr;
    collider.leafTree_ = nullptr;
}

void ColliderTree::Changed(const btDbvtVolume& box) {
    ++revision_;
    // A bounded list: past it, the oldest half is forgotten, and who asks about those asks again.
    constexpr size_t kKept = 512;
    if (changes_.size() == kKept) {
        forgotten_ = changes_[kKept / 2 - 1].revision;
        changes_.erase(changes_.begin(), changes_.begin() + kKept / 2);
    }
    changes_.push_back({revision_, box});
}

bool ColliderTree::LeafMeets(const Collider& collider, const btDbvtVolume& box) {
    return collider.treeLeaf_ && Intersect(collider.treeLeaf_->volume, box);
}

void ColliderTree::Let(Collider& collider) {
    // Left noted, it is dropped from the noted list by RemoveAll.
    collider.leafNoted_ = false;
    collider.treeLeaf_ = nullptr;
    collider.leafTree_ = nullptr;
}

void ColliderTree::Rebuild(const std::vector<Kept>& kept) {
    std::erase_if(pending_, [](const Collider* c) { return c == nullptr || !c->leafNoted_; });
    for (size_t i = 0; i < pending_.size(); ++i)
        pending_[i]->noteSlot_ = i;
    unnoted_ = 0;
    // Every leaf is made again: whatever was asked before asks again.
    forgotten_ = ++revision_;
    changes_.clear();
    tree_.clear();
    wide_.clear();
    // Clear frees the nodes but keeps the count, and puts back Bullet's default look-ahead.
    tree_.m_leaves = 0;
    wide_.m_leaves = 0;
    tree_.m_lkhd = 2;
    wide_.m_lkhd = 2;
    for (const Kept& k : kept)
        k.collider->treeLeaf_ = (k.wide ? wide_ : tree_).insert(k.box, k.collider);
    // Added one by one: rebuilt whole at the next settle.
    inserted_ = kept.size();
}

void ColliderTree::Note(Collider& collider) {
    if (collider.leafNoted_)
        return;
    collider.leafNoted_ = true;
    collider.noteSlot_ = pending_.size();
    pending_.push_back(&collider);
}

void ColliderTree::Unnote(Collider& collider) {
    if (!collider.leafNoted_)
        return;
    collider.leafNoted_ = false;
    pending_[collider.noteSlot_] = nullptr;
    ++unnoted_;
    // Colliders rebuilt again and again with no walk in between would grow the list for ever.
    if (unnoted_ < 32 || unnoted_ * 2 < pending_.size())
        return;
    std::erase(pending_, nullptr);
    for (size_t i = 0; i < pending_.size(); ++i)
        pending_[i]->noteSlot_ = i;
    unnoted_ = 0;
}

void ColliderTree::PlacePending() {
    for (Collider* collider : pending_) {
        if (!collider)
            continue;
        collider->leafNoted_ = false;
        // The box the last sync gave Bullet's broadphase (see PhysicsWorld::UpdateBounds).
        const btBroadphaseProxy* proxy = collider->object_->getBroadphaseHandle();
        Place(*collider, proxy->m_aabbMin, proxy->m_aabbMax);
    }
    pending_.clear();
    unnoted_ = 0;
}

} // namespace engine
