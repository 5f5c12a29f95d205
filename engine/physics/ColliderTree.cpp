#include "engine/physics/ColliderTree.h"

#include "engine/physics/Collider.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>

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
    TreeOf(collider.treeLeaf_).remove(collider.treeLeaf_);
    collider.treeLeaf_ = nullptr;
    collider.leafTree_ = nullptr;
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
