#pragma once
// The aphid that carries balls of wool from their dispensers to its wool tube, as the dispensers
// reach it: a released ball joins its queue, first in first out. A dispenser already waiting in
// the queue is not queued again: it holds one ball, which carries its latest colour, so a second
// entry would send the aphid for a ball that is no longer there and deliver a colour twice.
// Fetching, carrying and inserting come with the wool machinery.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BallOfWoolDrop;

class AphidWoolTransport : public engine::Behaviour {
    ENGINE_COMPONENT(AphidWoolTransport, engine::Behaviour)
public:
    /// The dispensers whose balls wait for the aphid; the first is served first.
    std::vector<engine::Ref<BallOfWoolDrop>> WoolDrops;

    static void Reflect(engine::TypeBuilder<AphidWoolTransport>& t);

    /// Queues the dispenser whose ball was just released, unless it is queued already.
    void OnNewBallOfWool(BallOfWoolDrop* _woolDrop);
};

} // namespace brisal
