/*
 * Drives one sheep from its controller's hand-over to its walks. The controller attaches itself
 * first, and until then Update does nothing. After that a visible sheep waits out a random
 * interval, draws a speed, picks a destination and shows the walk, in that order. Arrival sets the
 * shown speed back to 0 until the next draw.
 */
#include "abilities/herds/Sheep_Behaviour.h"

#include "abilities/critters/WandererRules.h"
#include "abilities/herds/HerdSteps.h"
#include "abilities/herds/Sheep_Controller.h"
#include "characters/hub/Hub.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Sheep_Behaviour)

namespace {
/// Beyond this from Reduze a sheep keeps its last destination.
constexpr float kFarFromReduze = 200.0f;
/// One sound in ten draws, at most.
constexpr int kChatterDraws = 10;
} // namespace

void Sheep_Behaviour::Reflect(engine::TypeBuilder<Sheep_Behaviour>& t) {
    ENGINE_FIELD(animator);
    ENGINE_FIELD(ObjectMaxSpeed);
    ENGINE_FIELD(MaxChangeFreq);
    ENGINE_FIELD(updateFreq);
    ENGINE_HANDLER(SetNavMesh);
}

void Sheep_Behaviour::AttachControllerToSheep(Sheep_Controller* controller) {
    myController = controller;
    agent = GetComponent<engine::NavMeshAgent>();
    if (agent)
        agent->SetEnabled(true);
    // The string must keep naming the handler registered in Reflect. The controller draws its
    // leader only after attaching its sheep, so the delay also means GroupLeader is settled when
    // SetNavMesh reads it.
    Invoke("SetNavMesh", 0.1f);
}

void Sheep_Behaviour::Start() {
    // currentChangeFreq is still 0, so the start time serves as the first interval: a sheep
    // started at 12 s may change as soon as the clock passes 12 s.
    randomChangeFreq = engine::Time::time();
    currentUpdateFreq = engine::Random::Global().Range(0.0f, updateFreq);
    wander::PutOnLayer(*gameObject(), layers::kCritters);
    thisRenderer = GetComponentInChildren<engine::Renderer>();
}

void Sheep_Behaviour::Update() {
    if (!myController || !agent)
        return;
    // Without a renderer there is nothing to cull: the sheep counts as seen.
    const bool visible = !thisRenderer || thisRenderer->isVisible();
    if (!visible) {
        // The animator's enabled flag doubles as the record of being culled, so both parts are
        // switched once per change of visibility. A sheep without an animator keeps its agent on.
        if (enableCulling && animator && animator->enabled()) {
            animator->SetEnabled(false);
            agent->SetEnabled(false);
        }
        return;
    }
    if (animator && !animator->enabled()) {
        animator->SetEnabled(true);
        agent->SetEnabled(true);
    }
    if (herd::Tick(currentUpdateFreq, updateFreq) &&
        engine::Time::time() - currentChangeFreq > randomChangeFreq) {
        // ChangeSpeed comes first because ShowWalk displays the randomSpeed it has just drawn.
        ChangeSpeed();
        SetNavMesh();
        herd::ShowWalk(animator.Get(), randomSpeed);
    }
    if (herd::Arrived(*agent, transform()->position())) {
        randomSpeed = 0.0f;
        if (animator)
            animator->SetFloat("Speed", 0.0f);
    }
}

void Sheep_Behaviour::ChangeSpeed() {
    engine::Random& random = engine::Random::Global();
    if (myController)
        wander::RandomChatter(random, kChatterDraws, myController->SheepAudio, 1.0f, transform()->position());
    currentChangeFreq = engine::Time::time();
    // A change at 40 s that draws 6.5 allows the next one after 46.5 s.
    randomChangeFreq = random.Range(1.0f, MaxChangeFreq);
    randomSpeed = herd::DrawSpeed(random, ObjectMaxSpeed);
    if (agent)
        agent->speed = randomSpeed;
}

void Sheep_Behaviour::SetNavMesh() {
    // Set before the early returns, so a sheep too far from Reduze to get a destination can still
    // be culled.
    enableCulling = true;
    if (hub::Instance()) {
        engine::Vector3 reduze;
        if (wander::ReduzePosition(reduze)) {
            distance = glm::distance(reduze, transform()->position());
            if (distance > kFarFromReduze)
                return;
        }
    }
    if (!myController || !agent)
        return;
    const engine::GameObject* leader = myController->GroupLeader.Get();
    float range = 0.0f;
    // HerdCentre also fills in range, which Around needs below.
    const engine::Vector3 centre =
        herd::HerdCentre(*myController->transform(), leader ? leader->transform() : nullptr, *transform(),
                         myController->AllowedPackDistance, myController->AllowedLeaderDistance, range);
    agent->SetDestination(herd::Around(engine::Random::Global(), centre, range));
}

} // namespace brisal
