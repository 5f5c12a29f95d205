/*
 * Drives a jaguar agent through a per-frame priority check followed by a movement step. While
 * isEnabled is set, Guard advances the timers, picks one target and either attacks, follows or
 * halts; it passes its decision on through moving, targetToFollow and the agent's speed. Update
 * then steers only if moving is still true, so Guard has to run first. Leaving the volume stops
 * Guard but sets moving, which sends the jaguar to RestLocation. Completion does not switch the
 * guard off: Reduze and the walking monkeys are still acted on afterwards.
 */
#include "puzzles/guards/Puzzle_Jaguar.h"

#include "characters/hub/Hub.h"
#include "characters/movement/PlayerMovementController.h"
#include "puzzles/guards/Camouflage.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_Jaguar)

namespace {
const engine::Name kIdle("Idle");
const engine::Name kAttack("Attack");
const engine::Name kJump("Jump");
const engine::Name kWalk("Walk");
const engine::Name kWalkMode("WalkMode");

// Draws whole seconds, both ends included: 8, 9, 10 or 11.
float MonkeyInterval() {
    return static_cast<float>(engine::Random::Global().RangeInclusive(8, 11));
}

// The agent is disabled while its transform is written, so the jump to the new point is not made
// while it is steering. Callers must pass a non-null agent.
void Place(engine::NavMeshAgent* agent, const engine::Vector3& at) {
    agent->SetEnabled(false);
    agent->transform()->SetPosition(at);
    agent->SetEnabled(true);
}
} // namespace

void Puzzle_Jaguar::Reflect(engine::TypeBuilder<Puzzle_Jaguar>& t) {
    ENGINE_FIELD(FabricNeeded);
    ENGINE_FIELD(JaguarNavMesh);
    ENGINE_FIELD(JaguarAnimations);
    ENGINE_FIELD(RestLocation);
    ENGINE_FIELD(GiantMonkey);
    ENGINE_FIELD(GiantMonkeyAnimations);
    ENGINE_FIELD(GiantMonkeyFleePoint);
    ENGINE_FIELD(NavmeshObstacle);
    ENGINE_FIELD(MonkeyWalking);
    ENGINE_FIELD(MonkeyWalkingAnimations);
    ENGINE_FIELD(MonkeyWalkStartPoint);
    ENGINE_FIELD(MonkeyWalkEndPoint);
    ENGINE_FIELD(MonkeyWalksFleePoint);
    ENGINE_FIELD(ReduzeGoToLocationScared);
    ENGINE_FIELD(CameraStatic);
    ENGINE_FIELD(Roar);
    ENGINE_FIELD(MonkeyScream);
    ENGINE_FIELD(scareTimeout);
    ENGINE_HANDLER(OnComplete);
    ENGINE_HANDLER(NewRandomMonkey);
    ENGINE_HANDLER(RemoveGiantMonkey);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

// The two lists are paired by index, so the shorter one sets the limit: 4 monkeys with 3 animators
// gives 3. An index below this count is valid in both lists.
int Puzzle_Jaguar::WalkingCount() const {
    return static_cast<int>(std::min(MonkeyWalking.size(), MonkeyWalkingAnimations.size()));
}

void Puzzle_Jaguar::Start() {
    if (!JaguarNavMesh)
        LogError("field 'JaguarNavMesh' is not set; the jaguar does not guard");
    if (MonkeyWalking.empty())
        LogError("field 'MonkeyWalking' lists no monkey; no monkey walks past");
    else if (MonkeyWalkingAnimations.size() < MonkeyWalking.size())
        LogError("field 'MonkeyWalkingAnimations' holds {} for {} walking monkeys; only the first {} walk",
                 MonkeyWalkingAnimations.size(), MonkeyWalking.size(), WalkingCount());
    PuzzleSteps::Trigger(GiantMonkeyAnimations.Get(), kIdle);
    // Gives the movement step a target before anything has been met; moving is still false, so the
    // jaguar does not set off yet.
    targetToFollow = RestLocation;
    currentRandomMonkeyTime = 0;
    newRandomMonkeyTime = MonkeyInterval();
    if (PuzzleSteps::Load(*this)) {
        LogInfo("loaded complete");
        OnComplete();
    }
}

void Puzzle_Jaguar::TriggerEnter() {
    isEnabled = true;
}

void Puzzle_Jaguar::TriggerExit() {
    isEnabled = false;
    // Update keeps steering while moving is true even though Guard no longer runs. An attack may
    // have cleared the flag, so it has to be set again for the walk home.
    moving = true;
    targetToFollow = RestLocation;
}

void Puzzle_Jaguar::Update() {
    if (!JaguarNavMesh)
        return;
    const float seconds = engine::Time::deltaTime();
    if (isEnabled)
        Guard(seconds);
    if (moving) {
        if (targetToFollow)
            JaguarNavMesh->SetDestination(targetToFollow->transform()->position());
        const float speed = glm::length(JaguarNavMesh->velocity());
        // Maps the actual velocity, not the speed setting, to an animation mode: 0.05 gives 0, 2.5
        // gives 1, and 3.0 or more gives 2.
        if (JaguarAnimations)
            JaguarAnimations->SetInteger(kWalkMode, speed < 0.1f ? 0 : speed < 3.0f ? 1 : 2);
        currentRandomTime += seconds;
        JaguarRandomSpeed();
    }
}

// Dereferences JaguarNavMesh without a check; Update has already returned if it is unset. A null
// `other` counts as out of reach, and so does a distance exactly equal to `reach`.
bool Puzzle_Jaguar::Near(const engine::GameObject* other, float reach) const {
    return other &&
           glm::distance(other->transform()->position(), JaguarNavMesh->transform()->position()) < reach;
}

void Puzzle_Jaguar::Attack() {
    PuzzleSteps::Trigger(JaguarAnimations.Get(), kAttack);
    PuzzleSteps::Play2D(Roar, 1.0f);
    // Restarts the wait shared by all three kinds of target, so an attack on a monkey also delays
    // the next one on Reduze.
    currentScareTimeout = 0;
}

void Puzzle_Jaguar::TurnTowards(const engine::Vector3& point, float seconds) {
    engine::Transform* body = JaguarNavMesh->transform();
    engine::Vector3 look = point - body->position();
    // Dropping the height keeps the jaguar level when the target stands higher or lower. What
    // remains can be almost zero, and normalizing that would give an unusable direction, hence the
    // length test.
    look.y = 0;
    if (glm::length(look) < 1e-4f)
        return;
    const engine::Quaternion to = engine::QuaternionMath::LookRotation(glm::normalize(look));
    // Turns by a fraction of the remaining angle: 0.02 s gives 0.02 * 4 = 0.08 of it. The cap at 1
    // keeps a long frame from turning past the target.
    body->SetRotation(
        engine::QuaternionMath::Slerp(body->rotation(), to, std::min(1.0f, seconds * kTurnRate)));
}

void Puzzle_Jaguar::Guard(float seconds) {
    // a. the walking monkeys
    currentRandomMonkeyTime += seconds;
    if (currentRandomMonkeyTime > newRandomMonkeyTime) {
        currentRandomMonkeyTime = 0;
        newRandomMonkeyTime = MonkeyInterval();
        NewRandomMonkey();
    }
    // b. the scare timer
    currentScareTimeout += seconds;
    const bool mayAttack = currentScareTimeout > scareTimeout;

    // Once RemoveGiantMonkey has deactivated the giant it becomes null here, and the later targets
    // get their turn.
    engine::GameObject* giant =
        GiantMonkey && GiantMonkey->gameObject()->activeInHierarchy() ? GiantMonkey->gameObject() : nullptr;
    engine::GameObject* root = PuzzleSteps::ReduzeRoot();
    engine::GameObject* walker =
        WalkingCount() > 0 && MonkeyWalking[0] ? MonkeyWalking[0]->gameObject() : nullptr;
    // c. the giant monkey first
    if (Near(giant, kMonkeyReach)) {
        if (mayAttack) {
            Attack();
            PuzzleSteps::Play2D(MonkeyScream, 1.0f);
            JaguarNavMesh->speed = 0;
            moving = false;
            // Can be reached again while the fleeing giant is still in reach, because it stays
            // active for 8 s. OnComplete therefore has to bear repeated calls.
            OnComplete();
        }
        TurnTowards(giant->transform()->position(), seconds);
        return;
    }
    // d. then Reduze
    if (Near(root, kReduzeReach)) {
        // Camouflage is tested before the timer, so a camouflaged Reduze is followed even when an
        // attack is due. If he is not camouflaged and the timer has not run out, moving and the
        // target keep their previous values.
        if (Camouflage::Test(FabricNeeded)) {
            moving = true;
            targetToFollow = root;
        } else if (mayAttack) {
            Attack();
            JaguarNavMesh->speed = 0;
            // Passing 1 / kTurnRate makes the fraction exactly 1, so the jaguar faces Reduze in
            // this one call instead of easing round; moving is cleared afterwards and this branch
            // turns it no further until the next attack.
            TurnTowards(root->transform()->position(), 1.0f / kTurnRate);
            moving = false;
            LogInfo("attacks Reduze; he runs");
            if (PlayerMovementController* movement = hub::ReduzeMovement())
                if (ReduzeGoToLocationScared)
                    movement->SetGroundDestination(ReduzeGoToLocationScared->transform()->position(),
                                                   ReduzeGoToLocationScared->transform()->rotation(), true);
            PuzzleSteps::Shot(*this, CameraStatic.Get(), "CameraStatic", E_CameraTransitions::Fade,
                              kScaredShot);
        }
        return;
    }
    // e. then the first walking monkey
    if (Near(walker, kMonkeyReach)) {
        if (mayAttack) {
            Attack();
            JaguarNavMesh->speed = 0;
            moving = false;
            engine::NavMeshAgent* monkey = MonkeyWalking[0].Get();
            monkey->speed = kFleeSpeed;
            // Index 0 is valid in both lists here, since walker is non-null only when
            // WalkingCount() is above 0.
            PuzzleSteps::Trigger(MonkeyWalkingAnimations[0].Get(), kJump);
            if (MonkeyWalksFleePoint)
                monkey->SetDestination(MonkeyWalksFleePoint->transform()->position());
        }
        TurnTowards(walker->transform()->position(), seconds);
        return;
    }
    // f.
    JaguarNavMesh->speed = 0;
}

void Puzzle_Jaguar::JaguarRandomSpeed() {
    if (currentRandomTime <= newRandomTime)
        return;
    const engine::GameObject* root = PuzzleSteps::ReduzeRoot();
    const float distance =
        root ? glm::distance(root->transform()->position(), JaguarNavMesh->transform()->position())
             : kFollowCap;
    // The speed follows the distance to Reduze, even on the way to RestLocation: 6 units away
    // gives 6, 25 gives the cap of 10. It is drawn afresh after a wait of 0 or 1 s, counted only
    // while moving.
    JaguarNavMesh->speed = std::min(distance, kFollowCap);
    newRandomTime = static_cast<float>(engine::Random::Global().RangeInclusive(0, 1));
    currentRandomTime = 0;
}

void Puzzle_Jaguar::NewRandomMonkey() {
    const int count = WalkingCount();
    if (count == 0)
        return;
    if (currentMonkeyWalking >= count)
        currentMonkeyWalking = 0;
    engine::NavMeshAgent* monkey = MonkeyWalking[static_cast<size_t>(currentMonkeyWalking)].Get();
    engine::Animator* animator = MonkeyWalkingAnimations[static_cast<size_t>(currentMonkeyWalking)].Get();
    // Advances before the null checks, so an empty entry costs one turn and the next call goes on
    // to the following monkey.
    currentMonkeyWalking = (currentMonkeyWalking + 1) % count;
    if (!monkey || !MonkeyWalkStartPoint || !MonkeyWalkEndPoint)
        return;
    Place(monkey, MonkeyWalkStartPoint->transform()->position());
    // Also replaces the flee speed of 9 that an attack may have left on this agent.
    monkey->speed = static_cast<float>(engine::Random::Global().RangeInclusive(3, 5));
    monkey->SetDestination(MonkeyWalkEndPoint->transform()->position());
    PuzzleSteps::Trigger(animator, kWalk);
}

void Puzzle_Jaguar::OnComplete() {
    // Keeps repeated calls from saving again, while the flight, the opened obstacle and the
    // removal below are carried out on each call.
    if (!isComplete) {
        isComplete = true;
        PuzzleSteps::Save(*this, true);
        LogInfo("the giant monkey flees; the way is free");
    }
    if (GiantMonkey) {
        GiantMonkey->speed = kGiantFleeSpeed;
        if (GiantMonkeyFleePoint)
            GiantMonkey->SetDestination(GiantMonkeyFleePoint->transform()->position());
    }
    PuzzleSteps::Trigger(GiantMonkeyAnimations.Get(), kJump);
    PuzzleSteps::Show(NavmeshObstacle.Get(), false);
    Invoke("RemoveGiantMonkey", kRemoveDelay);
}

void Puzzle_Jaguar::RemoveGiantMonkey() {
    if (GiantMonkey)
        GiantMonkey->gameObject()->SetActive(false);
}

} // namespace brisal
