/*
 * Drives a critter through the states in myState: moving, idling and dying. Update counts down the
 * lifetime first, then runs Move or Idle, which switch to each other when their time is over.
 * justChangedStates tells the state being entered to pick its clip and draw its times once. Death
 * can interrupt either state and is not left again.
 */
#include "abilities/critters/Cri_CritterBehavior.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Cri_CritterBehavior)

namespace {
const engine::Vector3 kUp(0.0f, 1.0f, 0.0f);
} // namespace

void Cri_CritterBehavior::Reflect(engine::TypeBuilder<Cri_CritterBehavior>& t) {
    ENGINE_FIELD(moveTime);
    ENGINE_FIELD(moveTimeRnd);
    ENGINE_FIELD(moveSpeed);
    ENGINE_FIELD(moveAnims);
    ENGINE_FIELD(turnSpeed);
    ENGINE_FIELD(maxTurnAngle);
    ENGINE_FIELD(turnTargetChange);
    ENGINE_FIELD(turnTargetChangeRnd);
    ENGINE_FIELD(idles);
    ENGINE_FIELD(idleTime);
    ENGINE_FIELD(idleTimeRnd);
    ENGINE_FIELD(idleAnims);
    ENGINE_FIELD(lifeTime);
    ENGINE_FIELD(timeToPerish);
    ENGINE_FIELD(deathAnims);
}

void Cri_CritterBehavior::Start() {
    _animation = GetComponent<engine::Animation>();
}

// The chosen clip is returned even when the object has no clip player; only the cross-fade is
// skipped.
std::shared_ptr<engine::AnimationClip> Cri_CritterBehavior::CrossFadeRandom(const Clips& clips) {
    const std::shared_ptr<engine::AnimationClip>* chosen = engine::Random::Global().PickOrNull(clips);
    if (!chosen || !*chosen)
        return nullptr;
    if (_animation)
        _animation->CrossFade((*chosen)->name());
    return *chosen;
}

void Cri_CritterBehavior::Update() {
    const float dt = engine::Time::deltaTime();
    lifeTime -= dt;
    // The state test lets this block run once, so the removal is requested a single time. Neither
    // branch below matches state 3, so a dying critter stands still for timeToPerish seconds.
    if (lifeTime < 0.0f && myState != 3) {
        myState = 3;
        actualDeathAnim = CrossFadeRandom(deathAnims);
        engine::Destroy(gameObject(), timeToPerish);
    }
    if (myState == 1)
        Move(dt);
    else if (myState == 2)
        Idle(dt);
    timeToChange += dt;
}

void Cri_CritterBehavior::Move(float dt) {
    engine::Random& random = engine::Random::Global();
    if (justChangedStates) {
        if (!moveAnims.empty()) {
            actualMoveAnim = CrossFadeRandom(moveAnims);
            // A moveTime of 1 with a spread of 0.2 gives a walk of 0.8 to 1.2 s.
            actualMoveTime = moveTime + random.Range(-moveTimeRnd, moveTimeRnd);
        }
        actualTurnChange = 0.0f;
        justChangedStates = false;
        ChooseTurn();
    }
    actualTurnChange += dt;
    // A new turn is drawn when its time comes, even if the last one is unfinished.
    if (actualTurnChange > turnTargetChangeAct)
        ChooseTurn();
    if (turning) {
        const float step = turnSpeed * dt;
        // The sign of the target picks the direction, and the end is tested after the step, so the
        // turn may pass its target by part of a step. At 20 degrees per second and 0.1 s frames, a
        // target of -5 is reached as -2, -4, -6. A target of exactly 0 turns nothing.
        if (targetTurnAngle < 0.0f) {
            transform()->Rotate(kUp, -step, engine::Space::Self);
            actualTurnAngle -= step;
            if (actualTurnAngle < targetTurnAngle)
                turning = false;
        } else if (targetTurnAngle > 0.0f) {
            transform()->Rotate(kUp, step, engine::Space::Self);
            actualTurnAngle += step;
            if (actualTurnAngle > targetTurnAngle)
                turning = false;
        }
    }
    transform()->Translate(engine::Vector3(0.0f, 0.0f, moveSpeed * dt), engine::Space::Self);
    // With idles off the critter walks on until its lifetime ends.
    if (timeToChange > actualMoveTime && idles) {
        myState = 2;
        timeToChange = 0.0f;
        justChangedStates = true;
        turning = false;
        // Idling starts within this same frame, whereas the way back from Idle to Move waits for
        // the next one.
        Idle(dt);
    }
}

void Cri_CritterBehavior::ChooseTurn() {
    engine::Random& random = engine::Random::Global();
    turnTargetChangeAct = turnTargetChange + random.Range(-turnTargetChangeRnd, turnTargetChangeRnd);
    targetTurnAngle = random.Range(-maxTurnAngle, maxTurnAngle);
    // Counted from zero again, so each target is relative to the heading at the moment of the
    // draw.
    actualTurnAngle = 0.0f;
    actualTurnChange = 0.0f;
    turning = true;
}

void Cri_CritterBehavior::Idle(float dt) {
    if (justChangedStates) {
        actualIdleAnim = CrossFadeRandom(idleAnims);
        targetIdleTime = idleTime + engine::Random::Global().Range(-idleTimeRnd, idleTimeRnd);
        actualIdleTime = 0.0f;
        justChangedStates = false;
    }
    actualIdleTime += dt;
    if (actualIdleTime > targetIdleTime) {
        myState = 1;
        timeToChange = 0.0f;
        justChangedStates = true;
    }
}

} // namespace brisal
