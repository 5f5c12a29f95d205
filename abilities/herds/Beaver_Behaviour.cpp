/*
 * Moves one beaver of a herd: at random times it draws a new speed and a new destination within
 * the limits its controller sets, and shows the walk on the animator. Trigger breaks into this
 * while the beaver stands still, playing a shout and starting a turn, and no new walk is chosen
 * until the turn is over. AttachControllerToBeaver has to come first, because Update does nothing
 * without a controller and an agent.
 */
#include "abilities/herds/Beaver_Behaviour.h"

#include "abilities/critters/WandererRules.h"
#include "abilities/herds/Beaver_Controller.h"
#include "abilities/herds/HerdSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Beaver_Behaviour)

namespace {
/// Seconds a beaver turns towards Reduze after a shout.
constexpr float kTurnTime = 2.0f;
} // namespace

void Beaver_Behaviour::Reflect(engine::TypeBuilder<Beaver_Behaviour>& t) {
    ENGINE_FIELD(animator);
    ENGINE_FIELD(ObjectMaxSpeed);
    ENGINE_FIELD(MaxChangeFreq);
    ENGINE_FIELD(updateFreq);
    ENGINE_FIELD(BeaverShout);
    ENGINE_FIELD(RotationGrab);
    ENGINE_HANDLER(SetNavMesh);
    ENGINE_HANDLER(Trigger);
}

void Beaver_Behaviour::AttachControllerToBeaver(Beaver_Controller* controller) {
    myController = controller;
    agent = GetComponent<engine::NavMeshAgent>();
    if (agent)
        agent->SetEnabled(true);
    // The call is made by name, so the text must match the handler listed in Reflect.
    Invoke("SetNavMesh", 0.1f);
}

void Beaver_Behaviour::Start() {
    randomChangeFreq = engine::Time::time();
    // A random starting point within the interval spreads the updates of a herd over different
    // frames.
    currentUpdateFreq = engine::Random::Global().Range(0.0f, updateFreq);
}

void Beaver_Behaviour::Update() {
    if (!myController || !agent)
        return;
    if (herd::Tick(currentUpdateFreq, updateFreq)) {
        if (rotatetoReduzetime >= kTurnTime) {
            // The drawn value is a waiting time counted from the last change: a change at time 100
            // with a wait of 4 allows the next one after 104.
            if (engine::Time::time() - currentChangeFreq > randomChangeFreq) {
                // The speed comes first because ShowWalk is given the value drawn here.
                ChangeSpeed();
                SetNavMesh();
                herd::ShowWalk(animator.Get(), randomSpeed);
            }
        } else {
            const float dt = engine::Time::deltaTime();
            rotatetoReduzetime += dt;
            if (RotationGrab) {
                engine::Transform* body = agent->transform();
                // Each step covers a share of the angle that is left, 0.16 of it at a frame time
                // of 0.02, so the turn starts fast and eases out.
                body->SetRotation(
                    engine::QuaternionMath::Slerp(body->rotation(), RotationGrab->transform()->rotation(), 8.0f * dt));
            }
        }
    }
    // Checked on every frame, outside the tick. The zero speed set here also matters to Trigger,
    // which ignores a beaver whose speed is not zero.
    if (herd::Arrived(*agent, transform()->position())) {
        randomSpeed = 0.0f;
        if (animator)
            animator->SetFloat("Speed", 0.0f);
    }
}

void Beaver_Behaviour::ChangeSpeed() {
    engine::Random& random = engine::Random::Global();
    currentChangeFreq = engine::Time::time();
    randomChangeFreq = random.Range(1.0f, MaxChangeFreq);
    randomSpeed = herd::DrawSpeed(random, ObjectMaxSpeed);
    if (agent)
        agent->speed = randomSpeed;
}

void Beaver_Behaviour::SetNavMesh() {
    if (!myController || !agent)
        return;
    const engine::GameObject* leader = myController->GroupLeader.Get();
    float range = 0.0f;
    const engine::Vector3 centre =
        herd::HerdCentre(*myController->transform(), leader ? leader->transform() : nullptr, *transform(),
                         myController->AllowedPackDistance, myController->AllowedLeaderDistance, range);
    // The range is filled in by HerdCentre, so the centre must be worked out before the point is
    // drawn.
    agent->SetDestination(herd::Around(engine::Random::Global(), centre, range));
}

void Beaver_Behaviour::Trigger() {
    // A beaver that is walking or still turning ignores the call, so repeated calls cannot restart
    // the shout or the turn.
    if (randomSpeed != 0.0f || rotatetoReduzetime < kTurnTime)
        return;
    engine::Vector3 reduze;
    const bool reduzeKnown = wander::ReduzePosition(reduze);
    const engine::Vector3 position = transform()->position();
    if (RotationGrab) {
        // RotationGrab is moved to the beaver first, so that LookAt gives the direction from the
        // beaver to Reduze; Update then turns the body to that rotation. With Reduze's position
        // unknown, it keeps the rotation it had.
        RotationGrab->transform()->SetPosition(position);
        if (reduzeKnown)
            RotationGrab->transform()->LookAt(reduze);
    }
    // Dropping below kTurnTime is what switches Update from choosing walks to turning.
    rotatetoReduzetime = 0.0f;
    if (animator)
        animator->SetTrigger("ScareAway");
    wander::PlayAt(BeaverShout, 1.0f, position);
}

} // namespace brisal
