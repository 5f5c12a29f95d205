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
// Wide colliders (grounds, floors, long walls) have leaves of their own, apart from the tree of the
// others: among the others they would widen every node above them to the size of the region, and
// a ray along the ground would enter most of the tree to find the few leaves it crosses.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstddef>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

class Collider;

class ColliderTree {
public:
    // A moved leaf goes back in near where it was rather than from the root (see Place).
    ColliderTree() {
        tree_.m_lkhd = 2;
        wide_.m_lkhd = 2;
    }
    ColliderTree(const ColliderTree&) = delete;
    ColliderTree& operator=(const ColliderTree&) = delete;

    /// Puts the collider in with the box [min, max] around its shape, or brings its leaf up to it.
    /// A collider is in one tree at most: take it out of the other first.
    void Place(Collider& collider, const btVector3& min, const btVector3& max);
    /// Takes the collider out; nothing happens when it is not in this tree.
    void Remove(Collider& collider);
    /// Takes out every collider for which goes(collider) is true at once: the trees are built again
    /// from the leaves that stay, each with the box it had. For a large scene's unload, where one
    /// by one each removal would refit the nodes above its leaf.
    template <class Goes>
    void RemoveAll(Goes&& goes) {
        std::vector<Kept> kept;
        for (btDbvt* tree : {&tree_, &wide_})
            Collect(*tree, goes, kept);
        Rebuild(kept);
    }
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
    /// True when Settle would rebuild.
    bool SettleDue() const { return inserted_ >= 8 && inserted_ * 2 >= Count(); }
    /// Number of colliders in the tree.
    size_t Count() const { return static_cast<size_t>(tree_.m_leaves + wide_.m_leaves); }
    /// Grows whenever a leaf goes in, out or changes its box (the walks' answers change only
    /// then; a rebuild of the nodes above the leaves changes none). Noted moves count once their
    /// leaves follow, at CatchUp.
    uint64_t Revision() const { return revision_; }
    /// True unless every leaf that met `room` at revision `since` still meets it as it did, and no
    /// other has come to meet it: a box walk within `room` finds the same leaves as then. The tree
    /// keeps where its last changes were; a revision older than those answers true.
    bool ChangedWithin(const btDbvtVolume& room, uint64_t since) const {
        for (auto change = changes_.rbegin(); change != changes_.rend() && change->revision > since; ++change)
            if (Intersect(change->box, room))
                return true;
        return since < forgotten_;
    }
    /// True when the collider's leaf in this tree meets `box`, as a walk would find it.
    static bool LeafMeets(const Collider& collider, const btDbvtVolume& box);

    /// A segment as the walks test it against the leaves, with how far along it a leaf may begin
    /// and still be visited (`reach`, a distance from `from`; the segment's length at first).
    struct Ray {
        /// An empty slot, set to a segment before any walk takes it.
        Ray() = default;
        Ray(const btVector3& start, const btVector3& end);
        /// Bullet's broadphase test of the segment against the node's box (btRayAabb2, step by
        /// step, so the answer and the entry are its own to the bit): true when it crosses, with
        /// `entry` the distance from `from` where it enters. Read straight from the node, without
        /// the copy of the box Bullet's form takes, and with its early outs joined into one.
        bool Crosses(const btDbvtNode& node, btScalar& entry) const {
#if defined(__SSE2__)
            // The six slab distances two at a time, each by the same two steps; then Bullet's
            // comparisons and picks one by one, as it makes them (NaN and all).
            const __m128 low = _mm_loadu_ps(&node.volume.Mins()[0]);
            const __m128 high = _mm_loadu_ps(&node.volume.Maxs()[0]);
            const __m128 enters = _mm_mul_ps(
                _mm_sub_ps(_mm_or_ps(_mm_and_ps(backward, high), _mm_andnot_ps(backward, low)), from4), inverse4);
            const __m128 leaves = _mm_mul_ps(
                _mm_sub_ps(_mm_or_ps(_mm_and_ps(backward, low), _mm_andnot_ps(backward, high)), from4), inverse4);
            // x0 > y1 and y0 > x1 in the two lower lanes.
            const __m128 crossed = _mm_shuffle_ps(leaves, leaves, _MM_SHUFFLE(3, 2, 0, 1));
            const bool apartY = (_mm_movemask_ps(_mm_cmpgt_ps(enters, crossed)) & 3) != 0;
            const __m128 y0 = _mm_shuffle_ps(enters, enters, _MM_SHUFFLE(1, 1, 1, 1));
            const __m128 y1 = _mm_shuffle_ps(leaves, leaves, _MM_SHUFFLE(1, 1, 1, 1));
            // max_ss(a, b) is a > b ? a : b, min_ss(a, b) a < b ? a : b: Bullet's own picks.
            btScalar tmin = _mm_cvtss_f32(_mm_max_ss(y0, enters));
            btScalar tmax = _mm_cvtss_f32(_mm_min_ss(y1, leaves));
            const btScalar z0 = _mm_cvtss_f32(_mm_shuffle_ps(enters, enters, _MM_SHUFFLE(2, 2, 2, 2)));
            const btScalar z1 = _mm_cvtss_f32(_mm_shuffle_ps(leaves, leaves, _MM_SHUFFLE(2, 2, 2, 2)));
#else
            const btScalar* sides[2] = {&node.volume.Mins()[0], &node.volume.Maxs()[0]};
            const btScalar x0 = (sides[signs[0]][0] - from[0]) * inverse[0];
            const btScalar x1 = (sides[1 - signs[0]][0] - from[0]) * inverse[0];
            const btScalar y0 = (sides[signs[1]][1] - from[1]) * inverse[1];
            const btScalar y1 = (sides[1 - signs[1]][1] - from[1]) * inverse[1];
            const bool apartY = (x0 > y1) | (y0 > x1);
            btScalar tmin = y0 > x0 ? y0 : x0;
            btScalar tmax = y1 < x1 ? y1 : x1;
            const btScalar z0 = (sides[signs[2]][2] - from[2]) * inverse[2];
            const btScalar z1 = (sides[1 - signs[2]][2] - from[2]) * inverse[2];
#endif
            const bool apartZ = (tmin > z1) | (z0 > tmax);
            tmin = z0 > tmin ? z0 : tmin;
            tmax = z1 < tmax ? z1 : tmax;
            entry = tmin;
            return !apartY & !apartZ & (tmin < lambdaMax) & (tmax > btScalar(0));
        }
        /// Crosses, first asking whether the node's box meets the box around the segment (a box
        /// the segment crosses does, by far more than the rounding of the test): most nodes a short
        /// segment is tested against lie apart from it, and that costs a few comparisons.
        bool Meets(const btDbvtNode& node, btScalar& entry) const {
            return Intersect(node.volume, around) && Crosses(node, entry);
        }
        btVector3 from;
        btVector3 inverse;
        unsigned int signs[3] = {0, 0, 0};
#if defined(__SSE2__)
        /// `from` and `inverse` in the first three lanes, and all ones in the lanes of the axes the
        /// segment runs down (signs[axis] set).
        __m128 from4, inverse4, backward;
#endif
        btScalar lambdaMax = 0;
        /// The box around the segment, widened beyond the rounding of Crosses.
        btDbvtVolume around;
        /// The visitor shortens it as hits come in: a leaf that begins farther holds no nearer hit.
        btScalar reach = 0;
    };

    /// Calls visit(Collider&) for every collider whose leaf the ray crosses (as Bullet's
    /// broadphase ray walk tests its own leaves) no farther than its reach, nearer leaves first so
    /// that the nearest hit found shortens the reach early. `ray.reach` is read after each visit.
    template <class Visit>
    void RayWalk(const Ray& ray, Visit&& visit) {
        CatchUp();
        // The wide leaves first: the ground a ray ends on shortens its reach for all the others.
        RayWalk(wide_, ray, visit);
        RayWalk(tree_, ray, visit);
    }

    /// The most lookers one SharedRayWalk takes.
    static constexpr size_t kSharedLookers = 4;
    /// RayWalk for several lookers of one segment (copies of one Ray, each shortening its own
    /// reach as its hits come in: nearest hits for several layer masks), in one walk of the trees:
    /// calls visit(lookers, Collider&) once for each leaf some looker's own walk would visit, bit i
    /// of `lookers` set when RayWalk(lookers[i], ...) would visit it; each looker is shown exactly
    /// the leaves of its own walk, in the same order. Each node is tested once; a node a looker's
    /// walk would pass over (its entry beyond that looker's reach when it is reached) is passed
    /// over for that looker and all below.
    template <class Visit>
    void SharedRayWalk(std::span<Ray> lookers, Visit&& visit) {
        CatchUp();
        if (lookers.empty() || lookers.size() > kSharedLookers)
            return;
        SharedRayWalk(wide_, lookers, visit);
        SharedRayWalk(tree_, lookers, visit);
    }

    /// The most rays one FanWalk takes.
    static constexpr size_t kFanRays = 4;
    /// RayWalk for up to kFanRays rays at once (rays leaving one point, whose boxes mostly
    /// overlap): calls visit(i, Collider&) for the leaves rays[i] crosses within its reach, in one
    /// walk of the trees. Each node is tested against all the rays together, the four tests of
    /// Ray::Crosses side by side with the same sums and picks, after one test against the box
    /// around them all. Each ray's reach is read again at each node, so a hit shortens the walk of
    /// its own ray alone. A ray meets its leaves in another order than in its own walk, and may be
    /// shown a leaf its own walk would pass over (one whose box lies apart from the box around
    /// its segment, so holding nothing on it, or beyond its reach); none it would visit within
    /// its final reach is left out, so a nearest hit is the one its own walk finds.
    template <class Visit>
    void FanWalk(std::span<Ray> rays, Visit&& visit) {
        CatchUp();
        if (rays.empty() || rays.size() > kFanRays)
            return;
        const Fan fan(rays);
        FanWalk(wide_, rays, fan, visit);
        FanWalk(tree_, rays, fan, visit);
    }

    /// Calls visit(Collider&) for every collider whose leaf meets `box`.
    template <class Visit>
    void BoxWalk(const btDbvtVolume& box, Visit&& visit) {
        CatchUp();
        Walk([&box](const btDbvtNode& node) { return Intersect(node.volume, box); }, visit);
    }

private:
    /// A leaf that stays through RemoveAll, with its box and its tree.
    struct Kept {
        Collider* collider;
        btDbvtVolume box;
        bool wide;
    };
    /// Sorts the tree's leaves for RemoveAll: the going ones are let go, the others kept.
    template <class Goes>
    void Collect(btDbvt& tree, Goes& goes, std::vector<Kept>& kept) {
        if (!tree.m_root)
            return;
        stack_.clear();
        stack_.push_back(tree.m_root);
        while (!stack_.empty()) {
            const btDbvtNode* node = stack_.back();
            stack_.pop_back();
            if (node->isinternal()) {
                stack_.push_back(node->childs[0]);
                stack_.push_back(node->childs[1]);
                continue;
            }
            auto* collider = static_cast<Collider*>(node->data);
            if (goes(*collider))
                Let(*collider);
            else
                kept.push_back({collider, node->volume, &tree == &wide_});
        }
    }
    /// Forgets the leaf of a collider RemoveAll takes out (its node goes with the tree).
    static void Let(Collider& collider);
    /// Builds the trees again of the kept leaves alone.
    void Rebuild(const std::vector<Kept>& kept);
    void PlacePending();
    /// Takes the collider off the list of noted ones, keeping the order of the others.
    void Unnote(Collider& collider);

    template <class Visit>
    void RayWalk(const btDbvt& tree, const Ray& ray, Visit& visit) {
        btScalar entry = 0;
        if (!tree.m_root || !ray.Meets(*tree.m_root, entry))
            return;
        rayStack_.clear();
        rayStack_.push_back({tree.m_root, entry});
        while (!rayStack_.empty()) {
            const RayStep step = rayStack_.back();
            rayStack_.pop_back();
            if (step.entry > ray.reach)
                continue;
            if (step.node->isleaf()) {
                visit(*static_cast<Collider*>(step.node->data));
                continue;
            }
            btScalar entry0 = 0, entry1 = 0;
            const bool in0 = ray.Meets(*step.node->childs[0], entry0);
            const bool in1 = ray.Meets(*step.node->childs[1], entry1);
            if (in0 && in1) {
                // The nearer child is popped first.
                const bool firstNearer = entry0 <= entry1;
                rayStack_.push_back(firstNearer ? RayStep{step.node->childs[1], entry1}
                                                : RayStep{step.node->childs[0], entry0});
                rayStack_.push_back(firstNearer ? RayStep{step.node->childs[0], entry0}
                                                : RayStep{step.node->childs[1], entry1});
            } else if (in0) {
                rayStack_.push_back({step.node->childs[0], entry0});
            } else if (in1) {
                rayStack_.push_back({step.node->childs[1], entry1});
            }
        }
    }

    template <class Visit>
    void SharedRayWalk(const btDbvt& tree, std::span<Ray> lookers, Visit& visit) {
        const Ray& ray = lookers[0];
        btScalar entry = 0;
        if (!tree.m_root || !ray.Meets(*tree.m_root, entry))
            return;
        sharedStack_.clear();
        sharedStack_.push_back({tree.m_root, entry, (1u << lookers.size()) - 1u});
        while (!sharedStack_.empty()) {
            const SharedStep step = sharedStack_.back();
            sharedStack_.pop_back();
            // RayWalk's own test, looker by looker, with the reach each has now.
            unsigned live = 0;
            for (size_t i = 0; i < lookers.size(); ++i)
                if ((step.lookers >> i & 1u) && !(step.entry > lookers[i].reach))
                    live |= 1u << i;
            if (!live)
                continue;
            if (step.node->isleaf()) {
                visit(live, *static_cast<Collider*>(step.node->data));
                continue;
            }
            btScalar entry0 = 0, entry1 = 0;
            const bool in0 = ray.Meets(*step.node->childs[0], entry0);
            const bool in1 = ray.Meets(*step.node->childs[1], entry1);
            if (in0 && in1) {
                const bool firstNearer = entry0 <= entry1;
                sharedStack_.push_back(firstNearer ? SharedStep{step.node->childs[1], entry1, live}
                                                   : SharedStep{step.node->childs[0], entry0, live});
                sharedStack_.push_back(firstNearer ? SharedStep{step.node->childs[0], entry0, live}
                                                   : SharedStep{step.node->childs[1], entry1, live});
            } else if (in0) {
                sharedStack_.push_back({step.node->childs[0], entry0, live});
            } else if (in1) {
                sharedStack_.push_back({step.node->childs[1], entry1, live});
            }
        }
    }

    /// The rays of a fan side by side, one lane each, and the box around them all.
    struct Fan {
        explicit Fan(std::span<const Ray> rays);
        /// Which rays cross the node (bit i for rays[i]), each with its entry as Ray::Crosses
        /// gives it; none when the node lies apart from the box around them all.
        unsigned Crosses(const btDbvtNode& node, btScalar* entries) const;
        std::span<const Ray> rays;
        btDbvtVolume around;
        unsigned all = 0;
#if defined(__SSE2__)
        __m128 from[3], inverse[3], backward[3], lambdaMax;
#endif
    };
    struct FanStep {
        const btDbvtNode* node;
        unsigned rays; // bit i: rays[i] crosses the node
        alignas(16) btScalar entry[kFanRays];
    };

    template <class Visit>
    void FanWalk(const btDbvt& tree, std::span<Ray> rays, const Fan& fan, Visit& visit) {
        if (!tree.m_root)
            return;
        FanStep root{tree.m_root, 0, {}};
        root.rays = fan.Crosses(*tree.m_root, root.entry);
        if (!root.rays)
            return;
        fanStack_.clear();
        fanStack_.push_back(root);
        while (!fanStack_.empty()) {
            const FanStep step = fanStack_.back();
            fanStack_.pop_back();
            unsigned live = 0;
            for (size_t i = 0; i < rays.size(); ++i)
                if ((step.rays >> i & 1u) && !(step.entry[i] > rays[i].reach))
                    live |= 1u << i;
            if (!live)
                continue;
            if (step.node->isleaf()) {
                auto& collider = *static_cast<Collider*>(step.node->data);
                for (size_t i = 0; i < rays.size(); ++i)
                    if (live >> i & 1u)
                        visit(i, collider);
                continue;
            }
            FanStep child[2] = {{step.node->childs[0], 0, {}}, {step.node->childs[1], 0, {}}};
            for (FanStep& c : child)
                c.rays = fan.Crosses(*c.node, c.entry) & live;
            if (child[0].rays && child[1].rays) {
                // The child the first ray of both enters first is popped first.
                const unsigned both = child[0].rays & child[1].rays;
                const bool firstNearer = !both || child[0].entry[__builtin_ctz(both)] <= child[1].entry[__builtin_ctz(both)];
                fanStack_.push_back(child[firstNearer ? 1 : 0]);
                fanStack_.push_back(child[firstNearer ? 0 : 1]);
            } else if (child[0].rays) {
                fanStack_.push_back(child[0]);
            } else if (child[1].rays) {
                fanStack_.push_back(child[1]);
            }
        }
    }

    /// The tree whose leaf this is.
    btDbvt& TreeOf(const btDbvtNode* leaf) {
        while (leaf->parent)
            leaf = leaf->parent;
        return leaf == wide_.m_root ? wide_ : tree_;
    }

    template <class Meets, class Visit>
    void Walk(Meets&& meets, Visit& visit) {
        stack_.clear();
        for (const btDbvt* tree : {&tree_, &wide_})
            if (tree->m_root)
                stack_.push_back(tree->m_root);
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
    // The wide colliders' leaves.
    btDbvt wide_;
    // Leaves added since the last rebuild.
    size_t inserted_ = 0;
    /// A leaf's change: the box around where it was and where it is.
    struct Change {
        uint64_t revision;
        btDbvtVolume box;
    };
    void Changed(const btDbvtVolume& box);
    uint64_t revision_ = 1;
    // The last changes in the order made, and the revision up to which changes are not kept.
    std::vector<Change> changes_;
    uint64_t forgotten_ = 1;
    // Colliders that moved since the last walk, in the order they were noted; null where one was
    // taken out meanwhile (`unnoted_` of them).
    std::vector<Collider*> pending_;
    size_t unnoted_ = 0;
    // The walks' nodes to look at; kept, so a walk allocates nothing once it has grown. Walks do
    // not nest: what they visit is answered without another walk of the same tree.
    std::vector<const btDbvtNode*> stack_;
    struct RayStep {
        const btDbvtNode* node;
        btScalar entry;
    };
    std::vector<RayStep> rayStack_;
    struct SharedStep {
        const btDbvtNode* node;
        btScalar entry;
        unsigned lookers; // bit i: lookers[i] has not passed this node over
    };
    std::vector<SharedStep> sharedStack_;
    std::vector<FanStep> fanStack_;
};

} // namespace engine
