/*
 * Moves a critter as three linked parts: a navigation agent that leads, a character controller
 * body that follows it, and an animator object that turns and sets the walking direction. Update
 * first animates from the distance the body has covered, then sends the agent to a new spot when
 * its timer runs out, then turns the visual and moves the body after the agent. SlowUpdate, once a
 * second, fits the body to the ground. SlowUpdate and SetNewPosition share the member hit as
 * scratch space for their probes.
 */
#include "abilities/critters/CritterBehaviour.h"

#include "abilities/critters/CritterController.h"
#include "abilities/critters/WandererRules.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(CritterBehaviour)

namespace {
const engine::Vector3 kUp(0.0f, 1.0f, 0.0f);

// The clamp keeps a long frame from overshooting: a factor of 5 * dt with dt at 0.3 is 1.5 and
// counts as 1.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
} // namespace

void CritterBehaviour::Reflect(engine::TypeBuilder<CritterBehaviour>& t) {
    ENGINE_FIELD(thisAgent).Required();
    ENGINE_FIELD(thisCharacterController).Required();
    ENGINE_FIELD(thisAnimator).Required();
    ENGINE_FIELD(thisObstacle);
    ENGINE_FIELD(AmountOfIdleAnimations);
    ENGINE_FIELD(NewIdleAnimationTimer);
    ENGINE_FIELD(MaxDistance);
    ENGINE_FIELD(CritterSpeed);
    ENGINE_FIELD(NavmeshTarget);
    ENGINE_HANDLER(SlowUpdate);
    ENGINE_HANDLER(Trigger);
    ENGINE_HANDLER(TriggerExit);
}

// A bit mask, not a layer number: without a controller it is bit 8, the value 256.
int CritterBehaviour::TerrainMask() const {
    return CritterController ? CritterController->TerrainLayer : (1 << 8);
}

int CritterBehaviour::CritterMask() const {
    return CritterController ? CritterController->CritterLayer : (1 << 12);
}

void CritterBehaviour::Start() {
    if (!thisAgent || !thisCharacterController || !thisAnimator) {
        LogError("needs 'thisAgent', 'thisCharacterController' and 'thisAnimator'; the critter stays still");
        return;
    }
    // Set only when all three parts are there. Otherwise Update returns at once and SlowUpdate is
    // not scheduled.
    ready_ = true;
    if (thisObstacle)
        thisObstacle->SetEnabled(false);
    thisAgent->speed = CritterSpeed;
    // SetNewPosition doubles this radius for its clearance test, which makes a sphere of 0.02.
    thisCharacterController->SetRadius(0.01f);
    positionSpeed = thisAgent->speed;
    rotationSpeed = thisAgent->speed * 20.0f;
    // The body has not moved before its first frame.
    prevPos = thisCharacterController->transform()->position();
    InvokeRepeating("SlowUpdate", 0.0f, 1.0f);
}

void CritterBehaviour::Update() {
    if (!ready_ || !thisAgent || !thisCharacterController || !thisAnimator)
        return;
    UpdateVisual();
    UpdateNewPos();
    UpdateRotationPosition();
}

void CritterBehaviour::SlowUpdate() {
    if (!thisCharacterController)
        return;
    engine::Transform* body = thisCharacterController->transform();
    const int notCritters = ~CritterMask();
    // Looks at the ground a little ahead of the body. On a miss, _rot keeps the last slope found.
    // Critters are masked out so that none of them is taken for ground.
    if (wander::GroundProbe(body->position() + body->up() + body->forward(), 50.0f, notCritters, hit))
        _rot = engine::QuaternionMath::FromToRotation(kUp, hit.normal);
    // Once a second, by the frame's fraction: the tilt follows the ground slowly.
    body->SetRotation(engine::QuaternionMath::Slerp(body->rotation(), _rot, engine::Time::deltaTime()));
    // Puts the body's origin half its height above the ground: a height of 1 over ground at 3
    // gives 3.5.
    if (wander::GroundProbe(body->position() + engine::Vector3(0.0f, 5.0f, 0.0f), 50.0f, notCritters, hit))
        body->SetPosition({hit.point.x, hit.point.y + thisCharacterController->height() * 0.5f, hit.point.z});
}

void CritterBehaviour::UpdateVisual() {
    const engine::Vector3 position = thisCharacterController->transform()->position();
    // This is the distance per frame, not per second, and it includes height changes made by
    // SlowUpdate. Moving 0.25 in a frame sets the animator speed to 0.5.
    const float d = glm::distance(position, prevPos);
    prevPos = position;
    thisAnimator->SetFloat("Speed", d);
    if (d > 0.0f) {
        thisAnimator->speed = 2.0f * d;
        return;
    }
    // A standing critter regains its normal animation speed slowly, by 0.2 per second: from 0.5 it
    // takes 2.5 s.
    if (thisAnimator->speed < 1.0f)
        thisAnimator->speed += engine::Time::deltaTime() / 5.0f;
    currentIdleAnimationTimer += engine::Time::deltaTime();
    if (currentIdleAnimationTimer < NewIdleAnimationTimer)
        return;
    currentIdleAnimationTimer = 0.0f;
    engine::Random& random = engine::Random::Global();
    NewIdleAnimationTimer = random.Range(1.0f, 2.0f);
    // The upper bound is exclusive, so 3 animations give 0 to 2; the minimum of 1 keeps the range
    // from being empty and then yields 0.
    const int idle = random.Range(0, std::max(AmountOfIdleAnimations, 1));
    if (idle != thisAnimator->GetInteger("IdleState"))
        thisAnimator->SetInteger("IdleState", idle);
}

void CritterBehaviour::UpdateNewPos() {
    currentNewPos += engine::Time::deltaTime();
    if (currentNewPos < newPosTimer)
        return;
    currentNewPos = 0.0f;
    newPosTimer = static_cast<float>(engine::Random::Global().RangeInclusive(15, 29));
    // The result is not used: after a failed search the critter waits for the next 15 to 29 s
    // timer.
    SetNewPosition();
}

bool CritterBehaviour::SetNewPosition() {
    if (!thisAgent || !thisCharacterController)
        return false;
    const engine::Vector3 home = NavmeshTarget ? NavmeshTarget->transform()->position() : transform()->position();
    const int terrain = TerrainMask();
    engine::Random& random = engine::Random::Global();
    // The number of draws is bounded, so a critter with no reachable spot cannot hold up the
    // frame. Each draw has to find terrain, be clear of everything that is not terrain, and be
    // accepted as a path.
    for (int draw = 0; draw < wander::kSpotDraws; ++draw) {
        const float x = random.Range(-MaxDistance, MaxDistance);
        const float z = random.Range(-MaxDistance, MaxDistance);
        if (!wander::GroundProbe(home + engine::Vector3(x, 500.0f, z), 2000.0f, terrain, hit))
            continue;
        if (engine::Physics::CheckSphere(home + engine::Vector3(x, 0.0f, z), thisCharacterController->radius() * 2.0f,
                                         ~terrain))
            continue;
        if (wander::TakePath(*thisAgent, hit.point, wander::PathAcceptance::CompleteOnly))
            return true;
    }
    return false;
}

void CritterBehaviour::UpdateRotationPosition() {
    const float dt = engine::Time::deltaTime();
    engine::Transform* visual = thisAnimator->transform();
    const engine::Vector3 f = visual->forward();
    const engine::Vector3 agentPosition = thisAgent->transform()->position();

    walkingMultiplier = 0.0f;
    targetDir = agentPosition - visual->position();
    perp = glm::cross(f, targetDir);
    dir = glm::dot(perp, kUp);
    // The visual faces away from its direction of travel, as the body moves along -forward.
    // Negating dir therefore turns its back towards the agent.
    rotating = std::clamp(-dir, -2.0f, 2.0f);
    // The speed grows with the sideways offset and the distance: a dir of 3 and a d of 4 give
    // 0.003 + 0.004 = 0.007. Further down, an agent speed of 0.5 limits that to 0.005.
    walkingMultiplier = std::abs(dir) / 1000.0f;

    const float d = glm::distance(thisCharacterController->transform()->position(), agentPosition);
    if (d > 2.0f)
        walkingMultiplier += d / 1000.0f;

    // Within 2.5 units of the agent the body stays put and only the visual turns.
    if (d > 2.5f && walkingMultiplier > 0.001f) {
        sphereTimer += dt;
        if (sphereTimer > 0.1f) {
            sphereTimer = 0.0f;
            // The sphere sits one agent radius ahead in the direction of travel. Its result is
            // kept between tests, so the check below may use one about 0.1 s old.
            engine::Physics::OverlapSphere(visual->position() - f * thisAgent->radius, thisAgent->radius * 2.0f,
                                           _overlapSphere, ~TerrainMask());
        }
        walkingMultiplier = std::clamp(walkingMultiplier, 0.0f, thisAgent->speed / 100.0f);
        // The body's own collider is always in the sphere; a second one blocks the way.
        if (_overlapSphere.size() > 1) {
            // When blocked, the critter turns at a small steady rate to look for a way round, and
            // it brakes five times as fast as it speeds up.
            rotating = 0.1f;
            walkingMultiplier = 0.0f;
            _walkSpeed = Lerp(_walkSpeed, 0.0f, 5.0f * dt);
        } else {
            _walkSpeed = Lerp(_walkSpeed, walkingMultiplier, dt);
        }
        forward = f;
        thisCharacterController->Move(-forward * _walkSpeed * positionSpeed);
    }

    _rotating = Lerp(_rotating, rotating, dt);
    visual->Rotate(kUp, _rotating * rotationSpeed * dt, engine::Space::World);
    // Keeps only the heading and clears any local pitch and roll of the visual.
    visual->SetLocalEulerAngles({0.0f, engine::QuaternionMath::Heading(visual->localRotation()), 0.0f});
}

// The obstacle is on only between this call and TriggerExit; Start switches it off.
void CritterBehaviour::Trigger() {
    if (thisObstacle)
        thisObstacle->SetEnabled(true);
}

void CritterBehaviour::TriggerExit() {
    if (thisObstacle)
        thisObstacle->SetEnabled(false);
}

} // namespace brisal
