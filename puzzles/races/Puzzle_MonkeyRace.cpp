/*
 * Sends monkeys toward one target in random bursts and notes the first to get there. On a timer,
 * SetNavMesh picks one monkey and gives it a new speed, a matching animation and the target's
 * current position, while the others keep what they had. Between draws, Update sets standing
 * monkeys to idle and looks for a winner. Agents and animators are paired by index, so both lists
 * must keep the same order. A winner does not end the race: the draws go on.
 */
#include "puzzles/races/Puzzle_MonkeyRace.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_MonkeyRace)

namespace {
const engine::Name kIdle("Idle");
const engine::Name kJump("Jump");
const engine::Name kWalk("Walk");
constexpr float kWalkPlayback = 1.5f;
} // namespace

void Puzzle_MonkeyRace::Reflect(engine::TypeBuilder<Puzzle_MonkeyRace>& t) {
    ENGINE_FIELD(MonkeyNavMesh);
    ENGINE_FIELD(MonkeyAnimations);
    ENGINE_FIELD(GoToTarget);
    ENGINE_FIELD(updateFreq);
    ENGINE_HANDLER(SetNavMesh);
}

int Puzzle_MonkeyRace::Count() const {
    // The shorter list sets the limit, so both can be indexed: 5 agents and 3 animators give 3
    // monkeys.
    return static_cast<int>(std::min(MonkeyNavMesh.size(), MonkeyAnimations.size()));
}

void Puzzle_MonkeyRace::Start() {
    if (MonkeyNavMesh.size() != MonkeyAnimations.size())
        LogError("fields 'MonkeyNavMesh' and 'MonkeyAnimations' hold {} and {}; only the first {} race",
                 MonkeyNavMesh.size(), MonkeyAnimations.size(), Count());
    if (!GoToTarget)
        LogError("field 'GoToTarget' is not set; the monkeys do not race");
    raceStarted = true;
    currentUpdateFreq = 0;
    if (GoToTarget)
        LogInfo("{} monkeys race to '{}'", Count(), GoToTarget->name());
}

void Puzzle_MonkeyRace::Update() {
    if (!raceStarted)
        return;
    currentUpdateFreq += engine::Time::deltaTime();
    // updateFreq is an interval, not a rate, and the excess is dropped. With 2 and frames of 0.5
    // s, the fourth frame reaches 2.0 and is not enough; the fifth fires.
    if (currentUpdateFreq > updateFreq) {
        currentUpdateFreq = 0;
        SetNavMesh();
    }
    for (int i = 0; i < Count(); ++i) {
        engine::NavMeshAgent* agent = MonkeyNavMesh[static_cast<size_t>(i)].Get();
        engine::Animator* animator = MonkeyAnimations[static_cast<size_t>(i)].Get();
        if (agent && animator && glm::length(agent->velocity()) < kStill)
            animator->SetTrigger(kIdle);
        // Once set, winner stays; if two arrive in the same frame, the lower index wins.
        if (!winner && agent && GoToTarget &&
            glm::distance(agent->transform()->position(), GoToTarget->transform()->position()) < kArrived) {
            winner = agent->gameObject();
            LogInfo("'{}' is first at the target", winner->name());
        }
    }
}

void Puzzle_MonkeyRace::SetNavMesh() {
    const int count = Count();
    // Without monkeys there is no index to draw, so this test comes before Range.
    if (count == 0 || !GoToTarget)
        return;
    const size_t pick = static_cast<size_t>(engine::Random::Global().Range(0, count));
    engine::NavMeshAgent* agent = MonkeyNavMesh[pick].Get();
    engine::Animator* animator = MonkeyAnimations[pick].Get();
    if (!agent || !animator)
        return; // a missing monkey sits this turn out
    const int speed = engine::Random::Global().RangeInclusive(3, 5);
    agent->speed = static_cast<float>(speed);
    // A 3 walks at playback 1.5; 4 and 5 jump at about 1.33 and 1.67, their ratio to the walking
    // speed.
    if (speed > 3) {
        animator->speed = static_cast<float>(speed) / 3.0f;
        animator->SetTrigger(kJump);
    } else {
        animator->speed = kWalkPlayback;
        animator->SetTrigger(kWalk);
    }
    agent->SetDestination(GoToTarget->transform()->position());
}

} // namespace brisal
