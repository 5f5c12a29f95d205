#pragma once
// A simple swarm critter: it walks forward with random turns, idles now and then, and dies when
// its lifetime is over (a death clip, then its object is removed). Its clips play on the
// object's legacy clip player by name, cross-faded; empty clip lists only leave it silent.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Animation;
class AnimationClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Cri_CritterBehavior : public engine::Behaviour {
    ENGINE_COMPONENT(Cri_CritterBehavior, engine::Behaviour)
public:
    using Clips = std::vector<std::shared_ptr<engine::AnimationClip>>;

    /// 1 moving, 2 idling, 3 dying.
    int myState = 1;
    /// Time in the present state.
    float timeToChange = 0.0f;
    bool justChangedStates = true;

    float moveTime = 1.0f;
    float moveTimeRnd = 0.2f;
    float actualMoveTime = 1.0f;
    /// Units per second.
    float moveSpeed = 1.0f;
    Clips moveAnims;
    std::shared_ptr<engine::AnimationClip> actualMoveAnim;

    /// Degrees per second.
    float turnSpeed = 1.0f;
    float maxTurnAngle = 30.0f;
    float targetTurnAngle = 0.0f;
    float actualTurnAngle = 0.0f;
    float turnTargetChange = 2.0f;
    float turnTargetChangeRnd = 0.5f;
    float turnTargetChangeAct = 2.0f;
    bool turning = true;
    float actualTurnChange = 0.0f;

    bool idles = true;
    float idleTime = 1.0f;
    float idleTimeRnd = 0.2f;
    float targetIdleTime = 2.0f;
    float actualIdleTime = 0.0f;
    Clips idleAnims;
    std::shared_ptr<engine::AnimationClip> actualIdleAnim;

    /// Found at the first frame; may be missing.
    engine::Ref<engine::Animation> _animation;

    float lifeTime = 10.0f;
    float timeToPerish = 1.0f;
    Clips deathAnims;
    std::shared_ptr<engine::AnimationClip> actualDeathAnim;

    static void Reflect(engine::TypeBuilder<Cri_CritterBehavior>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void Move(float dt);
    void Idle(float dt);
    void ChooseTurn();
    /// A random clip of `clips` cross-faded to; null (nothing played) when the list is empty.
    std::shared_ptr<engine::AnimationClip> CrossFadeRandom(const Clips& clips);
};

} // namespace brisal
