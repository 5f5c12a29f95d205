#pragma once
// The steps sheep, beavers and lizards share: the decision tick, the speed draw with its rests,
// the destination around a centre, the arrival test and the walk shown on the animator.

#include "engine/math/Types.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Random;
class Transform;
} // namespace engine

namespace brisal::herd {

/// True when more than `period` has passed since `stamp` (then `stamp` becomes now): animals
/// decide at most once per period.
bool Tick(float& stamp, float period);

/// A speed between 0 and `maxSpeed`; 2 or less becomes 0, a rest.
float DrawSpeed(engine::Random& random, float maxSpeed);

/// `centre` + (x, 0, z) with x and z between -range and +range.
engine::Vector3 Around(engine::Random& random, const engine::Vector3& centre, float range);

/// Arrived: the destination is closer than 0.1, or the agent stands (speed 0).
bool Arrived(const engine::NavMeshAgent& agent, const engine::Vector3& position);

/// "Speed" := `speed`; playback faster with the walk, between 0.1 and 10, else 1.
void ShowWalk(engine::Animator* animator, float speed);

/// The centre of the animal whose object is `self`: the leader's position for a member, the
/// controller's for the leader or when there is no leader; `range` is set to the matching range.
engine::Vector3 HerdCentre(const engine::Transform& controller, const engine::Transform* leader,
                           const engine::Transform& self, float packRange, float leaderRange, float& range);

} // namespace brisal::herd
