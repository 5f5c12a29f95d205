#include "engine/physics/ColliderTree.h"

#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine {

void ColliderTree::Place(Collider& collider, const btVector3& min, const btVector3& max) {
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    if (!collider.treeLeaf_) {
        // Most colliders never move: their leaves stay tight.
        collider.treeLeaf_ = tree_.insert(box, &collider);
        collider.leafTree_ = this;
        // Leaves added one by one make a lopsided tree (a scene load adds them all so): it is
        // rebuilt whole once the additions since the last rebuild reach half of it.
        if (++inserted_ >= 8 && inserted_ * 2 >= Count()) {
            tree_.optimizeTopDown();
            inserted_ = 0;
        }
        return;
    }
    if (collider.treeLeaf_->volume.Contain(box))
        return;
    // It moves: the new leaf reaches a quarter of its size (and a little more) around it.
    const btVector3 size = max - min;
    const btScalar reach = btScalar(0.1) + btScalar(0.25) * std::max({size.x(), size.y(), size.z()});
    const btVector3 pad(reach, reach, reach);
    btDbvtVolume reached = btDbvtVolume::FromMM(min - pad, max + pad);
    tree_.update(collider.treeLeaf_, reached);
}

void ColliderTree::Remove(Collider& collider) {
    if (!collider.treeLeaf_ || collider.leafTree_ != this)
        return;
    tree_.remove(collider.treeLeaf_);
    collider.treeLeaf_ = nullptr;
    collider.leafTree_ = nullptr;
}

} // namespace engine
