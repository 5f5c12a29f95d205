#pragma once
// The Jungle's monkey race: every second one monkey, drawn at random, sets off towards the target
// at 3 to 5 units a second (walking at 3, jumping faster); monkeys standing still idle. Nothing is
// saved and Reduze takes no part; the first monkey at the target is named once. A monkey without
// an agent or animator is left out.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Animator;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_MonkeyRace : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_MonkeyRace, engine::Behaviour)
public:
    /// Speed under which a monkey counts as standing.
    static constexpr float kStill = 0.1f;
    /// Distance from the target at which a monkey has arrived.
    static constexpr float kArrived = 1.5f;

    std::vector<engine::Ref<engine::NavMeshAgent>> MonkeyNavMesh;
    /// One per agent.
    std::vector<engine::Ref<engine::Animator>> MonkeyAnimations;
    engine::Ref<engine::GameObject> GoToTarget;
    bool raceStarted = false;
    float updateFreq = 1.0f;
    float currentUpdateFreq = 0;
    /// The first monkey to arrive; the race goes on, for show.
    engine::Ref<engine::GameObject> winner;

    static void Reflect(engine::TypeBuilder<Puzzle_MonkeyRace>& t);

    /// Sends a random monkey off.
    void SetNavMesh();

protected:
    void Start() override;
    void Update() override;

private:
    /// Monkeys that have both an agent and an animator.
    int Count() const;
};

} // namespace brisal
