/*
 * Keeps a lizard walking between random points around its controller and holds it still during a
 * stun. AttachToLizard supplies the controller and the agent, without which Update does nothing;
 * from then on a tick may draw a new speed and destination. The stunned flag gates Update, so
 * nothing there replaces the zero speed until Continue clears the flag and draws a speed.
 */
#include "abilities/herds/Critter_Lizard.h"

#include "abilities/herds/HerdSteps.h"
#include "abilities/herds/Lizard_Controller.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Critter_Lizard)

namespace {
constexpr float kStunTime = 5.0f;
constexpr float kSlowest = 4.0f;
/// Closer than this to its destination a lizard chooses the next one.
constexpr float kArrival = 1.0f;
} // namespace

void Critter_Lizard::Reflect(engine::TypeBuilder<Critter_Lizard>& t) {
    ENGINE_FIELD(animator);
    ENGINE_FIELD(ObjectMaxSpeed);
    ENGINE_FIELD(MaxChangeFreq);
    ENGINE_FIELD(updateFreq);
    ENGINE_HANDLER(SetNavMesh);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(Continue);
}

void Critter_Lizard::AttachToLizard(Lizard_Controller* controller) {
    myController = controller;
    agent = GetComponent<engine::NavMeshAgent>();
    if (agent)
        agent->SetEnabled(true);
    Invoke("SetNavMesh", 0.1f);
}

void Critter_Lizard::Update() {
    if (stunned || !myController || !agent)
        return;
    if (!herd::Tick(currentUpdateFreq, updateFreq))
        return;
    // currentChangeFreq holds the time of the last speed draw and randomChangeFreq the wait after
    // it: drawn at 12 with a wait of 4, the next falls due after 16. Both start at 0, so the first
    // tick draws at once.
    if (engine::Time::time() - currentChangeFreq > randomChangeFreq) {
        ChangeSpeed();
        SetNavMesh();
    }
    if (glm::distance(agent->destination(), transform()->position()) < kArrival) {
        ChangeSpeed();
        SetNavMesh();
    }
}

void Critter_Lizard::ChangeSpeed() {
    engine::Random& random = engine::Random::Global();
    currentChangeFreq = engine::Time::time();
    randomChangeFreq = random.Range(1.0f, MaxChangeFreq);
    randomSpeed = random.Range(kSlowest, ObjectMaxSpeed);
    if (agent)
        agent->speed = randomSpeed;
}

void Critter_Lizard::SetNavMesh() {
    if (!myController || !agent)
        return;
    agent->SetDestination(
        herd::Around(engine::Random::Global(), myController->transform()->position(), myController->AllowedPackDistance));
}

void Critter_Lizard::OnActivateAbility() {
    stunned = true;
    if (agent)
        agent->speed = 0.0f;
    if (animator)
        animator->SetTrigger("Idle");
    LogInfo("stunned");
    Invoke("Continue", kStunTime);
}

void Critter_Lizard::Continue() {
    // A second stun while standing leaves its "Idle" unused; it would send the walking lizard
    // back to its idle clip.
    if (animator) {
        animator->ResetTrigger("Idle");
        animator->SetTrigger("Walk");
    }
    stunned = false;
    LogInfo("walks on");
    // Without this draw the speed would stay 0 until the next change. It also restarts the wait,
    // so the lizard first heads on for its old destination.
    ChangeSpeed();
}

} // namespace brisal
