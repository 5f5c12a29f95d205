#pragma once
// Colliders of the world in a box tree of their own. The world keeps two, its solid colliders and
// its triggers, so a query that can only be answered by one kind walks only that kind: a nearest-hit
// ray that leaves triggers out (the camera's occlusion lines) wades through no trigger volumes, and a
// mover that is no trigger looks for its trigger overlaps among triggers only. Unlike Bullet's
// broadphase, the trees hold no rigid bodies, which queries never report. A collider that moves
// gets a leaf a little larger than its box, so most of its moves leave the tree alone; queries test
// the exact shape behind every leaf they reach. A move is only noted: the leaves of the colliders
// that moved are brought up to date by the next walk, so the many syncs without a ray or trigger
// search in between (overlap queries, the frames between fixed steps) leave the tree alone.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstddef>
#include <vector>

namespace engine {

class Collider;

class ColliderTree {
public:
    // A moved leaf goes back in near where it was rather than from the root (see Place).
    ColliderTree() { tree_.m_lkhd = 2; }
    ColliderTree(const ColliderTree&) = delete;
    ColliderTree& operator=(const ColliderTree&) = delete;

    /// Puts the collider in with the box [min, max] around its shape, or brings its leaf up to it.
    /// A collider is in one tree at most: take it out of the other first.
    void Place(Collider& collider, const btVector3& min, const btVector3& max);
    /// Takes the collider out; nothing happens when it is not in this tree.
    void Remove(Collider& collider);
    /// The collider in this tree moved: its leaf follows the box Bullet's broadphase holds for it
    /// at the next walk (or rebuild). Noted once however often it moves before then.
    void Note(Collider& collider);
    /// Brings the leaves of the noted colliders up to date, in the order they were noted (the
    /// order the sync met them in, so the tree grows as if each had been placed at its move).
    void CatchUp() {
        if (!pending_.empty())
            PlacePending();
    }
    /// Leaves added one by one make a lopsided tree (a scene load adds them all so): rebuilds it
    /// whole once the additions since the last rebuild reach half of it. Called after a sync.
    void Settle();
    /// Number of colliders in the tree.
    size_t Count() const { return static_cast<size_t>(tree_.m_leaves); }

    /// Calls visit(Collider&) for every collider whose leaf the segment from -> to crosses, testing
    /// the leaves as Bullet's broadphase ray walk tests its own.
    template <class Visit>
    void RayWalk(const btVector3& from, const btVector3& to, Visit&& visit) {
        CatchUp();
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
        Walk([&](const btDbvtNode& node) {
            const btVector3 bounds[2] = {node.volume.Mins(), node.volume.Maxs()};
            btScalar tmin = 1;
            return btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax);
        }, visit);
    }

    /// Calls visit(Collider&) for every collider whose leaf meets `box`.
    template <class Visit>
    void BoxWalk(const btDbvtVolume& box, Visit&& visit) {
        CatchUp();
        Walk([&box](const btDbvtNode& node) { return Intersect(node.volume, box); }, visit);
    }

private:
    void PlacePending();
    /// Takes the collider off the list of noted ones, keeping the order of the others.
    void Unnote(Collider& collider);

    template <class Meets, class Visit>
    void Walk(Meets&& meets, Visit& visit) {
        if (!tree_.m_root)
            return;
        stack_.clear();
        stack_.push_back(tree_.m_root);
        while (!stack_.empty()) {
            const btDbvtNode* node = stack_.back();
            stack_.pop_back();
            if (!meets(*node))
                continue;
            if (node->isinternal()) {
                stack_.push_back(node->childs[0]);
                stack_.push_back(node->childs[1]);
            } else {
                visit(*static_cast<Collider*>(node->data));
            }
        }
    }

    btDbvt tree_;
    // Leaves added since the last rebuild.
    size_t inserted_ = 0;
    // Colliders that moved since the last walk, in the order they were noted; null where one was
    // taken out meanwhile (`unnoted_` of them).
    std::vector<Collider*> pending_;
    size_t unnoted_ = 0;
    // The walk's nodes to look at; kept, so a walk allocates nothing once it has grown. Walks do
    // not nest: what they visit is answered without another walk of the same tree.
    std::vector<const btDbvtNode*> stack_;
};

} // namespace engine
