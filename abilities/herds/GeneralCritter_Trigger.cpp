/*
 * Makes an animal stop and turn while Reduze is near. TriggerEnter and TriggerExit set isTriggered
 * on the animal's GeneralCritter_Behaviour, which picks its standing clip by that flag, and stop
 * or release the agent. Update here reads the same flag and does the turning.
 */
#include "abilities/herds/GeneralCritter_Trigger.h"

#include "abilities/critters/WandererRules.h"
#include "abilities/herds/GeneralCritter_Behaviour.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(GeneralCritter_Trigger)

void GeneralCritter_Trigger::Reflect(engine::TypeBuilder<GeneralCritter_Trigger>& t) {
    ENGINE_FIELD(RotateLerpSpeed);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void GeneralCritter_Trigger::Awake() {
    thisBehaviour = GetComponentInChildren<GeneralCritter_Behaviour>();
    ThisAnimator = GetComponentInChildren<engine::Animator>();
    ThisAgent = GetComponentInChildren<engine::NavMeshAgent>();
}

void GeneralCritter_Trigger::TriggerEnter() {
    if (thisBehaviour)
        thisBehaviour->isTriggered = true;
    // Out of view the behaviour may have switched the agent off; then only the flag is set.
    if (ThisAgent && ThisAgent->isActiveAndEnabled())
        ThisAgent->SetIsStopped(true);
}

void GeneralCritter_Trigger::TriggerExit() {
    if (thisBehaviour)
        thisBehaviour->isTriggered = false;
    if (ThisAgent && ThisAgent->enabled())
        ThisAgent->SetIsStopped(false);
}

void GeneralCritter_Trigger::Update() {
    if (!thisBehaviour || !thisBehaviour->isTriggered)
        return;
    const engine::Renderer* renderer = thisBehaviour->thisRenderer.Get();
    if (renderer && !renderer->isVisible())
        return;
    engine::Vector3 reduze;
    if (!wander::ReduzePosition(reduze))
        return;
    engine::Transform* self = transform();
    const engine::Vector3 at = self->position();
    const engine::Vector3 look(reduze.x - at.x, 0.0f, reduze.z - at.z);
    // With Reduze straight above or below there is no level direction to look in, so the rotation
    // stays.
    if (glm::length(look) < 1e-5f)
        return;
    const engine::Quaternion facing = engine::QuaternionMath::LookRotation(look, engine::Vector3(0.0f, 1.0f, 0.0f));
    // Each frame covers a share of the angle that is left, so the turn slows towards its end: 0.02
    // s at 3 gives 0.06, or 5.4 of 90 degrees.
    self->SetRotation(
        engine::QuaternionMath::Slerp(self->rotation(), facing, engine::Time::deltaTime() * RotateLerpSpeed));
}

} // namespace brisal
