/*
 * Moves a block in and out of a race fork and keeps its push points in step with it. A push point
 * hands the push to its block with the source unchanged, and OnActivateObject derives the rest
 * from that source: the fork's blocked flag, the animation, which sphere is on and the saved
 * value. Start sends the same message itself, so opening at load takes the same path as a push
 * back.
 */
#include "puzzles/races/Block_ArmadilloRun.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/Hub.h"
#include "puzzles/pattern/PuzzleSteps.h"
#include "puzzles/races/Puzzle_ArmadilloRace.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Block_ArmadilloRun)
ENGINE_REGISTER_COMPONENT(BlockTrigger_ArmadilloRun)

namespace {
const engine::Name kPush("Push");

void SwitchPoint(ReduzeAbility_Object* point, bool on) {
    if (point)
        PuzzleSteps::Switch(point->GetComponent<engine::SphereCollider>(), on);
}
} // namespace

void Block_ArmadilloRun::Reflect(engine::TypeBuilder<Block_ArmadilloRun>& t) {
    ENGINE_FIELD(MyID);
    ENGINE_FIELD(Trigger1);
    ENGINE_FIELD(Trigger2);
    ENGINE_FIELD(MyAnimator);
    ENGINE_FIELD(ScriptArmadillowRun);
    ENGINE_HANDLER(OnActivateObject);
    ENGINE_HANDLER(LoadingDone);
}

// The message with Trigger2 as its source counts as a push back: fork free, Push 0, first point
// on, second off. It also saves false, which replaces the place saved by an earlier push.
void Block_ArmadilloRun::Start() {
    if (!Trigger1)
        LogError("field 'Trigger1' is not set; the block cannot be pushed into the way");
    SwitchPoint(Trigger1.Get(), true);
    SwitchPoint(Trigger2.Get(), false);
    // Back to the open position through the push points' own handler.
    BroadcastMessage("OnActivateAbility", static_cast<engine::Component*>(Trigger2.Get()));
    // At 1000 times the speed, a frame of 1/60 s covers about 16.7 s of animation. LoadingDone has
    // to follow, or later pushes would snap into place as well.
    if (MyAnimator)
        MyAnimator->speed = kLoadSpeed;
    Invoke("LoadingDone", PuzzleSteps::kLateStartDelay);
}

void Block_ArmadilloRun::LoadingDone() {
    PuzzleSteps::NormalSpeed(MyAnimator.Get());
}

void Block_ArmadilloRun::SetFork(bool blocked) {
    // OnActivateObject goes on after this return, so a block without a race still moves and is
    // saved.
    if (!ScriptArmadillowRun) {
        LogError("field 'ScriptArmadillowRun' is not set; the block blocks nothing");
        return;
    }
    if (MyID == 1)
        ScriptArmadillowRun->OnPath1Blocked(blocked);
    else
        ScriptArmadillowRun->OnPath2Blocked(blocked);
}

void Block_ArmadilloRun::OnActivateObject(engine::Component* _source) {
    // A source other than Trigger1 counts as a push back. The null test matters when Trigger1 is
    // unset: a null source would otherwise equal it and block the fork.
    const bool into = _source && _source == Trigger1.Get();
    SetFork(into);
    if (MyAnimator)
        MyAnimator->SetInteger(kPush, into ? 1 : 0);
    SwitchPoint(Trigger1.Get(), !into);
    SwitchPoint(Trigger2.Get(), into);
    PuzzleSteps::Save(*this, into);
}

void BlockTrigger_ArmadilloRun::Reflect(engine::TypeBuilder<BlockTrigger_ArmadilloRun>& t) {
    ENGINE_FIELD(PushableBlockScript);
    ENGINE_FIELD(StandLocation);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
}

void BlockTrigger_ArmadilloRun::GoToLocation(engine::Component* _source) {
    ResponderSteps::WalkTo(*this, StandLocation.Get(), "StandLocation", _source);
}

void BlockTrigger_ArmadilloRun::OnTriggerAbility() {
    hub::OnPushByObject();
}

void BlockTrigger_ArmadilloRun::OnActivateAbility(engine::Component* _source) {
    if (!PushableBlockScript) {
        LogError("field 'PushableBlockScript' is not set; the push moves nothing");
        return;
    }
    PushableBlockScript->OnActivateObject(_source);
}

} // namespace brisal
