/*
 * Helpers for a crab that idles at random intervals and can be sent to a point. Step turns the
 * agent's motion into flags for its caller, which can use Idle and Near to act on them.
 */
#include "puzzles/gate/LureCrab.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"

namespace brisal {

namespace {
const engine::Name kIdles[] = {engine::Name("Idle0"), engine::Name("Idle1"), engine::Name("Idle2")};
const engine::Name kIdlesUp[] = {engine::Name("IdleUp0"), engine::Name("IdleUp1"), engine::Name("IdleUp2")};
} // namespace

void LureCrab::Begin() {
    changeTime = float(engine::Random::Global().RangeInclusive(kMinIdle, kMaxIdle));
    currentChangeTime = 0;
}

// Walking sets crabWalk; the first still frame after it reports both idle and testMarks, then
// clears it. Later still frames only run the idle timer. A missing agent counts as still.
LureCrab::Frame LureCrab::Step(const engine::NavMeshAgent* agent, float seconds) {
    Frame frame;
    const bool still = !agent || agent->velocity() == engine::Vector3(0, 0, 0);
    if (!still)
        crabWalk = true;
    if (still && !crabWalk) {
        currentChangeTime += seconds;
        if (currentChangeTime > changeTime) {
            Begin();
            frame.idle = true;
        }
        return frame;
    }
    if (still) {
        frame.idle = true;
        crabWalk = false;
    }
    frame.testMarks = true;
    return frame;
}

bool LureCrab::Lure(engine::NavMeshAgent* agent, const engine::Vector3& point) {
    if (!agent)
        return false;
    // Enabled first, since a disabled agent takes no destination.
    agent->SetEnabled(true);
    agent->SetIsStopped(false);
    agent->SetDestination(point);
    return true;
}

void LureCrab::Idle(engine::Animator* animator, bool carrying) {
    // Both ends are included, matching the three names in each table.
    const int k = engine::Random::Global().RangeInclusive(0, 2);
    if (animator)
        animator->SetTrigger(carrying ? kIdlesUp[k] : kIdles[k]);
}

bool LureCrab::Near(const engine::NavMeshAgent* agent, const engine::Vector3& mark) {
    return agent && glm::distance(agent->transform()->position(), mark) < kReach;
}

} // namespace brisal
