#include "engine/physics/SolidTree.h"

#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine {

void SolidTree::Place(Collider& collider, const btVector3& min, const btVector3& max) {
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    if (!collider.solidLeaf_) {
        // Most colliders never move: their leaves stay tight.
        collider.solidLeaf_ = tree_.insert(box, &collider);
        return;
    }
    if (collider.solidLeaf_->volume.Contain(box))
        return;
    // It moves: the new leaf reaches a quarter of its size (and a little more) around it.
    const btVector3 size = max - min;
    const btScalar reach = btScalar(0.1) + btScalar(0.25) * std::max({size.x(), size.y(), size.z()});
    const btVector3 pad(reach, reach, reach);
    btDbvtVolume reached = btDbvtVolume::FromMM(min - pad, max + pad);
    tree_.update(collider.solidLeaf_, reached);
}

void SolidTree::Remove(Collider& collider) {
    if (!collider.solidLeaf_)
        return;
    tree_.remove(collider.solidLeaf_);
    collider.solidLeaf_ = nullptr;
}

} // namespace engine
