#pragma once
// What the two lure crabs share: Reduze's ability sends the crab walking to a point by navigation
// mesh; standing still it plays a random idle every 2 to 9 s; and the places it passes are tested
// only while it moves or in its first still frame, so a crab resting beside a mark does not keep
// taking from it.

#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {
class Animator;
class NavMeshAgent;
} // namespace engine

namespace brisal {

class LureCrab {
public:
    static constexpr int kMinIdle = 2;
    static constexpr int kMaxIdle = 9;
    /// Distance within which the crab takes or puts an object at a mark.
    static constexpr float kReach = 5.0f;

    /// What a frame asks of the crab.
    struct Frame {
        /// Play a random idle now.
        bool idle = false;
        /// Test the marks this frame.
        bool testMarks = false;
    };

    /// Draws the first idle period.
    void Begin();
    /// One frame of walking and idling for `agent`.
    Frame Step(const engine::NavMeshAgent* agent, float seconds);
    /// Sends the agent to `point` (switched on and resumed); false when there is no agent.
    static bool Lure(engine::NavMeshAgent* agent, const engine::Vector3& point);
    /// The idle trigger for k (0 to 2), carrying or not: "IdleUp0".."IdleUp2" or "Idle0".."Idle2".
    static void Idle(engine::Animator* animator, bool carrying);
    /// True when the agent is within kReach of `mark`.
    static bool Near(const engine::NavMeshAgent* agent, const engine::Vector3& mark);

    bool crabWalk = false;
    float currentChangeTime = 0;
    float changeTime = 2;
};

} // namespace brisal
