/*
 * Alternates between a hidden wait and a climb, with newWalk telling Update which of the two is
 * running. When the wait is over a coin toss picks the direction, and StartClimb shows the monkey
 * and starts the path. Update then watches for the path's end, hides the monkey and draws the next
 * wait.
 */
#include "abilities/small/MonkeyMoveBranch.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PathAnimator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MonkeyMoveBranch)

void MonkeyMoveBranch::Reflect(engine::TypeBuilder<MonkeyMoveBranch>& t) {
    ENGINE_FIELD(Monkey);
    ENGINE_FIELD(MonkeyPath);
}

float MonkeyMoveBranch::Pause() {
    return static_cast<float>(engine::Random::Global().RangeInclusive(3, 7));
}

// A missing reference is logged once here; Update then returns silently each frame. The path is
// stopped and the monkey hidden so that nothing moves before the first wait is over.
void MonkeyMoveBranch::Start() {
    if (!Monkey || !MonkeyPath)
        LogError("field {}: not set; the monkey does not climb", Monkey ? "MonkeyPath" : "Monkey");
    if (MonkeyPath)
        MonkeyPath->Stop();
    if (Monkey)
        Monkey->SetActive(false);
    randomDelay = Pause();
}

void MonkeyMoveBranch::Update() {
    if (!Monkey || !MonkeyPath)
        return;
    if (!newWalk) {
        currentDelay += engine::Time::deltaTime();
        if (currentDelay > randomDelay) {
            if (engine::Random::Global().RangeInclusive(0, 1) == 1)
                ClimbRight();
            else
                ClimbLeft();
        }
        return;
    }
    // The path stops exactly on its end, so the climb is over only there.
    const float end = walkDirection ? 1.0f : 0.0f;
    if (MonkeyPath->normalizedPosition() == end) {
        currentDelay = 0.0f;
        randomDelay = Pause();
        newWalk = false;
        Monkey->SetActive(false);
    }
}

void MonkeyMoveBranch::ClimbLeft() {
    StartClimb(true);
}

void MonkeyMoveBranch::ClimbRight() {
    StartClimb(false);
}

void MonkeyMoveBranch::StartClimb(bool towardsOne) {
    if (!Monkey || !MonkeyPath)
        return;
    engine::Random& random = engine::Random::Global();
    walkDirection = towardsOne;
    Monkey->SetActive(true);
    Monkey->transform()->SetLocalRotation(engine::QuaternionMath::Euler(0.0f, towardsOne ? 0.0f : 180.0f, 0.0f));
    // The sign of the bias must agree with the starting end: a climb from 0 needs a positive value
    // to reach 1, a climb from 1 a negative one to reach 0. Otherwise Update would not see the end
    // it waits for.
    MonkeyPath->velocityBias = towardsOne ? random.Range(0.15f, 0.25f) : random.Range(-0.25f, -0.15f);
    MonkeyPath->SetNormalizedPosition(towardsOne ? 0.0f : 1.0f);
    MonkeyPath->Play();
    if (auto* animator = Monkey->GetComponentInChildren<engine::Animator>())
        animator->SetTrigger("ClimbHanging");
    newWalk = true;
}

} // namespace brisal
