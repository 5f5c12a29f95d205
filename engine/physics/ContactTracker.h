#pragma once
// Keeps the trigger overlaps and body contacts of the last fixed step and turns their changes into
// messages by name to the components of both objects, with the other collider as argument:
// "OnTriggerEnter", "OnTriggerStay", "OnTriggerExit", "OnCollisionEnter", "OnCollisionStay",
// "OnCollisionExit". As in the usual engines, a trigger reports only pairs where one side moves
// by physics (its object has a rigid body or is a character body). A collider leaving the world
// (disabled, deactivated, destroyed) drops its pairs without an exit message.

#include "engine/core/Name.h"
#include "engine/core/Object.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class ColliderTree;
class PhysicsWorld;

class ContactTracker {
public:
    /// Finds this step's trigger overlaps and body contacts and sends the messages.
    void Update(PhysicsWorld& world);
    /// Forgets every pair with `collider`, without messages.
    void Forget(const Collider* collider);
    /// Pairs found at the last step.
    size_t TriggerPairCount() const { return triggers_.size(); }
    size_t ContactPairCount() const { return contacts_.size(); }

private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct Pair {
        Key key;
        Ref<Collider> a;
        Ref<Collider> b;
    };
    // Sorted by key (the two colliders' sequences), one entry per key: the order messages go in.
    using PairList = std::vector<Pair>;

    static void Add(PairList& pairs, Collider* a, Collider* b);
    /// Sorts a list filled by Add and drops repeated pairs.
    static void SortUnique(PairList& pairs);
    void FindTriggers(PhysicsWorld& world, PairList& out);
    void FindContacts(PhysicsWorld& world, PairList& out) const;
    static void Dispatch(const PairList& before, const PairList& now, Name enter, Name stay, Name exit);

    PairList triggers_;
    PairList contacts_;
    // This step's and the last step's pairs while their messages go out (handlers may make the
    // lists above shrink), and the movers and overlaps of one search: kept, so a step allocates
    // nothing once they have grown.
    PairList nowTriggers_;
    PairList nowContacts_;
    PairList beforeTriggers_;
    PairList beforeContacts_;
    std::vector<Collider*> movers_;
    std::vector<Collider*> found_;
    /// The triggers whose leaves meet a room around a mover's box, as the trigger tree stood at
    /// one revision: while no change of the tree since then touches the room and the box stays in
    /// it, a mover's trigger candidates are those of the list that meet its box, found without a
    /// walk of the tree. Kept by the mover's place in the list of movers: the list answers for any
    /// box in its room, whichever mover asks.
    struct NearTriggers {
        btDbvtAabbMm room = btDbvtAabbMm::FromMM(btVector3(0, 0, 0), btVector3(0, 0, 0));
        uint64_t revision = 0;
        std::vector<Collider*> triggers;
        /// The last search of the mover in this place, and what it tested and found: while the
        /// mover, the triggers it tested, the layers and the layer rule are as they were (the
        /// world's change clock and the count of layer changes tell) and no change of the tree
        /// touched the room, the same search finds the same triggers. A mover at rest (a sleeping
        /// body, a character standing) is then answered without Bullet's pair tests.
        const Collider* mover = nullptr;
        uint64_t moverSequence = 0;
        uint64_t searchedAt = 0;
        uint64_t layerChanges = 0;
        bool searched = false;
        std::vector<Collider*> tested;
        std::vector<Collider*> found;
    };
    /// True when the last search kept in `near` holds for `mover` now (see NearTriggers).
    static bool SearchHolds(const PhysicsWorld& world, const ColliderTree& triggers, const NearTriggers& near,
                            const Collider& mover);
    std::vector<NearTriggers> near_;
};

} // namespace engine
