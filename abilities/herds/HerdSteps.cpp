/*
 * Small helpers that keep no state of their own: the caller owns the stamp that Tick moves on and
 * receives the range HerdCentre picks.
 */
#include "abilities/herds/HerdSteps.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"

namespace brisal::herd {

bool Tick(float& stamp, float period) {
    const float now = engine::Time::time();
    // The stamp becomes now, not stamp plus period, so lateness is not made up: with a period of
    // 0.02 and frames of 0.016, every second frame passes.
    if (now - stamp <= period)
        return false;
    stamp = now;
    return true;
}

float DrawSpeed(engine::Random& random, float maxSpeed) {
    const float s = random.Range(0.0f, maxSpeed);
    // With a top speed of 12 a sixth of the draws rest; with 2 or less all do.
    return s <= 2.0f ? 0.0f : s;
}

engine::Vector3 Around(engine::Random& random, const engine::Vector3& centre, float range) {
    const float x = random.Range(-range, range);
    const float z = random.Range(-range, range);
    return centre + engine::Vector3(x, 0.0f, z);
}

bool Arrived(const engine::NavMeshAgent& agent, const engine::Vector3& position) {
    return glm::distance(agent.destination(), position) < 0.1f || agent.speed == 0.0f;
}

void ShowWalk(engine::Animator* animator, float speed) {
    if (!animator)
        return;
    animator->SetFloat("Speed", speed);
    // A speed of 6 plays at 3, while 10 or more falls back to 1.
    animator->speed = speed > 0.1f && speed < 10.0f ? speed * 0.5f : 1.0f;
}

engine::Vector3 HerdCentre(const engine::Transform& controller, const engine::Transform* leader,
                           const engine::Transform& self, float packRange, float leaderRange, float& range) {
    // Without a leader (none was set up) every animal roams around the controller.
    if (leader && leader != &self) {
        range = packRange;
        return leader->position();
    }
    range = leaderRange;
    return controller.position();
}

} // namespace brisal::herd
