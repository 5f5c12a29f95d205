#pragma once
// The colliders in the world that are not triggers, in a box tree of their own, for nearest-hit rays
// that leave triggers out (the camera's occlusion lines): a region's many trigger volumes then cost
// those rays nothing. A collider that moves gets a leaf a little larger than its box, so most of its
// moves leave the tree alone; a ray still tests the exact shape behind every leaf it crosses.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstddef>
#include <vector>

namespace engine {

class Collider;

class SolidTree {
public:
    SolidTree() = default;
    SolidTree(const SolidTree&) = delete;
    SolidTree& operator=(const SolidTree&) = delete;

    /// Puts the collider in with the box [min, max] around its shape, or brings its leaf up to it.
    void Place(Collider& collider, const btVector3& min, const btVector3& max);
    /// Takes the collider out; nothing happens when it is not in.
    void Remove(Collider& collider);
    /// Number of colliders in the tree.
    size_t Count() const { return static_cast<size_t>(tree_.m_leaves); }

    /// Calls visit(Collider&) for every collider whose leaf the segment from -> to crosses, testing
    /// the leaves as Bullet's broadphase ray walk tests its own.
    template <class Visit>
    void RayWalk(const btVector3& from, const btVector3& to, Visit&& visit) const {
        if (!tree_.m_root)
            return;
        btVector3 dir = to - from;
        dir.normalize();
        btVector3 inverse;
        unsigned int signs[3];
        for (int axis = 0; axis < 3; ++axis) {
            inverse[axis] = dir[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[axis];
            signs[axis] = inverse[axis] < btScalar(0);
        }
        const btScalar lambdaMax = dir.dot(to - from);
        stack_.clear();
        stack_.push_back(tree_.m_root);
        while (!stack_.empty()) {
            const btDbvtNode* node = stack_.back();
            stack_.pop_back();
            const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
            btScalar tmin = 1;
            if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax))
                continue;
            if (node->isinternal()) {
                stack_.push_back(node->childs[0]);
                stack_.push_back(node->childs[1]);
            } else {
                visit(*static_cast<Collider*>(node->data));
            }
        }
    }

private:
    btDbvt tree_;
    // The walk's nodes to look at; kept, so a walk allocates nothing once it has grown.
    mutable std::vector<const btDbvtNode*> stack_;
};

} // namespace engine
