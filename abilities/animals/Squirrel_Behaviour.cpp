/*
 * Turns the puzzle's messages to a squirrel into animator triggers, and judges a noise made at the
 * gap in the row. The handlers either fire a trigger at once or schedule a step by name, and that
 * step fires its trigger when the delay is over. The component at the gap asks the puzzle whether
 * the noise came in time and reports the outcome back to it.
 */
#include "abilities/animals/Squirrel_Behaviour.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/ResponderSteps.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Squirrel_Behaviour)
ENGINE_REGISTER_COMPONENT(Squirrel_EmptySpot)

namespace {
const engine::Name kJumpAway("JumpAway");
const engine::Name kJumpOnStone("JumpOnStone");
const engine::Name kAngry("Angry");
const engine::Name kDance("Dance");
const engine::Name kReturn("Return");

/// A delay drawn anew for each call, both ends included.
float Between(float from, float to) {
    return engine::Random::Global().Range(from, to);
}
} // namespace

void Squirrel_Behaviour::Reflect(engine::TypeBuilder<Squirrel_Behaviour>& t) {
    ENGINE_FIELD(MyAnimator);
    ENGINE_FIELD(SquirrelMakeNoiseLocation);
    ENGINE_FIELD(MakeNoiseParticles);
    ENGINE_HANDLER(OnJumpAway);
    ENGINE_HANDLER(OnJumpOnStone);
    ENGINE_HANDLER(OnMakeNoise);
    ENGINE_HANDLER(OnAngry);
    ENGINE_HANDLER(OnDance);
    ENGINE_HANDLER(OnGetReward);
    // Registered as handlers as well, because Invoke reaches the delayed steps by name; each
    // constant above must spell its method's name exactly.
    ENGINE_HANDLER(JumpAway);
    ENGINE_HANDLER(JumpOnStone);
    ENGINE_HANDLER(Angry);
    ENGINE_HANDLER(Dance);
    ENGINE_HANDLER(Return);
}

// Without an animator it only logs, so callers carry on: the noise effect is still requested and
// Return is still scheduled.
void Squirrel_Behaviour::Fire(const char* trigger) const {
    if (MyAnimator)
        MyAnimator->SetTrigger(trigger);
    else
        LogError("field 'MyAnimator' is not set; \"{}\" is not shown", trigger);
}

void Squirrel_Behaviour::OnJumpAway() {
    Invoke(kJumpAway, Between(0.0f, 1.0f));
}

void Squirrel_Behaviour::OnJumpOnStone() {
    Invoke(kJumpOnStone, Between(0.0f, 0.5f));
}

void Squirrel_Behaviour::OnMakeNoise() {
    Fire("Noise");
    ResponderSteps::SpawnEffect(*this, MakeNoiseParticles, SquirrelMakeNoiseLocation.Get(),
                                "SquirrelMakeNoiseLocation");
}

void Squirrel_Behaviour::OnAngry() {
    Invoke(kAngry, Between(0.0f, 1.0f));
}

// Each call draws its own delay: draws of 0.4 and 2.6 start two dances 2.2 s apart.
void Squirrel_Behaviour::OnDance() {
    Invoke(kDance, Between(0.0f, 3.0f));
}

void Squirrel_Behaviour::OnGetReward() {
    Fire("GetReward");
    // Counted from this call, not from the end of the reward animation.
    Invoke(kReturn, 2.0f);
}

void Squirrel_Behaviour::JumpAway() {
    Fire("JumpAway");
}

void Squirrel_Behaviour::JumpOnStone() {
    Fire("JumpOnStone");
}

void Squirrel_Behaviour::Angry() {
    Fire("Angry");
}

void Squirrel_Behaviour::Dance() {
    Fire("Dance");
}

void Squirrel_Behaviour::Return() {
    Fire("Return");
}

void Squirrel_EmptySpot::Reflect(engine::TypeBuilder<Squirrel_EmptySpot>& t) {
    ENGINE_FIELD(Squirrel_Puzzle_Script);
    ENGINE_HANDLER(OnActivateAbility);
}

void Squirrel_EmptySpot::OnActivateAbility(ReduzeAbility_Object* /*_marker*/) {
    SquirrelRow* puzzle = Squirrel_Puzzle_Script.Get();
    if (!puzzle) {
        LogError("field 'Squirrel_Puzzle_Script' is not set; the noise is not judged");
        return;
    }
    if (puzzle->NoiseInTime()) {
        puzzle->OnSequenceCompleted();
        return;
    }
    // Only a mistimed noise gets here; the early return above keeps a success from sending the
    // ready message.
    puzzle->OnWrongSequence();
    BroadcastMessage("OnSetIsReady", true);
}

} // namespace brisal
