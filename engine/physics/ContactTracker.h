#pragma once
// Keeps the trigger overlaps and body contacts of the last fixed step and turns their changes into
// messages by name to the components of both objects, with the other collider as argument:
// "OnTriggerEnter", "OnTriggerStay", "OnTriggerExit", "OnCollisionEnter", "OnCollisionStay",
// "OnCollisionExit". As in the usual engines, a trigger reports only pairs where one side moves
// by physics (its object has a rigid body or is a character body). A collider leaving the world
// (disabled, deactivated, destroyed) drops its pairs without an exit message.

#include "engine/core/Name.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace engine {

class Collider;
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
        Ref<Collider> a;
        Ref<Collider> b;
    };
    using PairMap = std::map<Key, Pair>;

    static void Add(PairMap& pairs, Collider* a, Collider* b);
    void FindTriggers(PhysicsWorld& world, PairMap& out) const;
    void FindContacts(PhysicsWorld& world, PairMap& out) const;
    static void Dispatch(const PairMap& before, const PairMap& now, Name enter, Name stay, Name exit);

    PairMap triggers_;
    PairMap contacts_;
};

} // namespace engine
