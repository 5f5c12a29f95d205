/*
 * Sends a navigation agent to random ground spots around a home object, at random intervals.
 * Update runs the timer and starts one choice at a time; the choice probes the ground, looks for
 * other colliders and asks for a path, and a failure at any step ends it until the next interval.
 */
#include "abilities/critters/PickRandomNavMeshSpot.h"

#include "abilities/critters/WandererRules.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(PickRandomNavMeshSpot)

namespace {
/// A spot with another collider this near is taken.
constexpr float kFreeRadius = 5.0f;
} // namespace

void PickRandomNavMeshSpot::Reflect(engine::TypeBuilder<PickRandomNavMeshSpot>& t) {
    ENGINE_FIELD(NavmeshTarget).Required();
    ENGINE_FIELD(thisAgent).Required();
    ENGINE_FIELD(MaxDistance);
}

void PickRandomNavMeshSpot::Start() {
    if (!NavmeshTarget || !thisAgent)
        LogError("needs 'NavmeshTarget' and 'thisAgent'; the wanderer stays still");
}

void PickRandomNavMeshSpot::Update() {
    currentNewPos += engine::Time::deltaTime();
    // Both timers start at zero, so the first frame already makes a choice.
    if (currentNewPos < newPosTimer)
        return;
    currentNewPos = 0.0f;
    // The next wait, 5 to 14 whole seconds, is drawn before the choice, so a failed choice waits
    // as long as a successful one.
    newPosTimer = static_cast<float>(engine::Random::Global().RangeInclusive(5, 14));
    ChooseSpot();
}

bool PickRandomNavMeshSpot::ChooseSpot() {
    if (!NavmeshTarget || !thisAgent)
        return false;
    engine::Random& random = engine::Random::Global();
    const float x = random.Range(-MaxDistance, MaxDistance);
    const float z = random.Range(-MaxDistance, MaxDistance);
    const engine::Vector3 home = NavmeshTarget->transform()->position();
    engine::RaycastHit hit;
    // The ray starts 500 above the home's height and is 2000 long, so with a home at height 20 it
    // searches from 520 down to -1480.
    if (!wander::GroundProbe(home + engine::Vector3(x, 500.0f, z), 2000.0f, engine::Physics::DefaultRaycastLayers, hit))
        return false;
    // The ground the probe hit always lies within reach of the spot; it does not make it taken,
    // or the wanderer would never move.
    for (const engine::Ref<engine::Collider>& near :
         engine::Physics::OverlapSphere(home + engine::Vector3(x, 0.0f, z), kFreeRadius,
                                        engine::Physics::DefaultRaycastLayers))
        if (near && near != hit.collider)
            return false;
    return wander::TakePath(*thisAgent, hit.point, wander::PathAcceptance::CompleteOnly);
}

} // namespace brisal
