/*
 * Moves a turtle along a looping path with a small state machine: a call or a ride sets
 * turtleMoving and starts the swim, Update watches the path position, and Arrive stops the turtle,
 * saves the bank and clears the state. turtlePosition decides which way a ride goes, so a jump
 * spot forces it before the ride starts. A jump spot works in two steps, the walk to its start
 * point and then the jump; the riding kind adds a delayed landing that hands over to the turtle.
 */
#include "puzzles/rides/Puzzle_Turtle.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/Hub.h"
#include "core/sound/MusicManager.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PathAnimator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_Turtle)
ENGINE_REGISTER_COMPONENT(TurtleJumpSpot)
ENGINE_REGISTER_COMPONENT(Puzzle_Turtle2)
ENGINE_REGISTER_COMPONENT(Puzzle_Turtle3)

namespace {

// An empty reference is skipped, so an unset object does not stop the steps that follow.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void AwesomeMusic(bool on) {
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnAwesomeMusic(on, false);
}

} // namespace

// --- The turtle --------------------------------------------------------------------------------

void Puzzle_Turtle::Reflect(engine::TypeBuilder<Puzzle_Turtle>& t) {
    ENGINE_FIELD(TurtleSpeed);
    ENGINE_FIELD(TurtlePath);
    ENGINE_FIELD(TurtleAnimator);
    ENGINE_FIELD(ReduzePosition);
    ENGINE_FIELD(CameraStaticLocation_Succes);
    ENGINE_FIELD(CameraStaticLocation_Jump1);
    ENGINE_FIELD(CameraStaticLocation_Jump2);
    ENGINE_FIELD(JumpSpot);
    ENGINE_FIELD(JumpSpot2);
    ENGINE_FIELD(WaterWorm);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnStartRideTurtle);
    ENGINE_HANDLER(OnForceTurtlePosition1);
    ENGINE_HANDLER(OnForceTurtlePosition2);
    ENGINE_HANDLER(CallTurtle);
    ENGINE_HANDLER(CameraDelay);
    ENGINE_HANDLER(JumpDelay);
}

void Puzzle_Turtle::Start() {
    key_.Of(*this);
    if (!TurtlePath)
        LogError("field 'TurtlePath' is not set; the turtle cannot swim");
    // Hidden before the saved bank is looked at, so that at load a save at bank 1 alone brings it
    // back.
    Show(JumpSpot, false);
    turtlePos = key_.LoadInt(*this);
    if (turtlePos == 1) {
        // Kept as found: at bank 1 the turtle has answered its call for good.
        if (auto* marker = GetComponent<ReduzeAbility_Object>())
            marker->IsReady = false;
        Hold(kBank1);
        Show(JumpSpot, true);
        turtlePosition = 1;
    } else if (turtlePos == 2) {
        // turtlePosition already starts at 2, and the marker is left ready, so from here the
        // turtle can still be called.
        Hold(kBank2);
        Show(JumpSpot2, true);
    }
}

// Sets the speed factor to 0 and does not end the playback, so Swim has to set the speed again
// before the turtle can leave.
void Puzzle_Turtle::Hold(float position) {
    if (!TurtlePath)
        return;
    TurtlePath->SetNormalizedPosition(position);
    TurtlePath->speedFactor = 0.0f;
}

void Puzzle_Turtle::Swim() {
    if (TurtlePath) {
        TurtlePath->speedFactor = TurtleSpeed;
        TurtlePath->Play();
    }
    if (TurtleAnimator)
        TurtleAnimator->SetTrigger("Swim");
}

// The flag drops further activations until CameraDelay clears it 1.5 s later; without it a second
// one would put the swimming turtle back at bank 2.
void Puzzle_Turtle::OnActivateAbility(engine::Component*) {
    if (invokedAbility)
        return;
    invokedAbility = true;
    Invoke("CameraDelay", kCallGuard);
    CallTurtle();
}

// Ends the guard and starts the shot together, so the camera cuts to the turtle when it is already
// under way.
void Puzzle_Turtle::CameraDelay() {
    invokedAbility = false;
    RideSteps::Shot(CameraStaticLocation_Succes.Get(), E_CameraTransitions::Fade, kShotSeconds);
}

void Puzzle_Turtle::CallTurtle() {
    if (auto* sphere = GetComponent<engine::SphereCollider>())
        sphere->SetEnabled(false);
    // The swim starts from bank 2 wherever the turtle was, which is the departure point Update's
    // test for bank 1 expects.
    if (TurtlePath)
        TurtlePath->SetNormalizedPosition(kBank2);
    Swim();
    turtleMoving = 1;
    LogInfo("called: swims to bank 1");
}

void Puzzle_Turtle::OnStartRideTurtle() {
    RideSteps::Seat(ReduzePosition.Get());
    Show(WaterWorm, false);
    AwesomeMusic(true);
    Swim();
    hub::ForceHideGameUI();
    isOnTurtle = true;
    // Reads the bank just boarded: 1 gives a ride to bank 2, 2 gives a ride to bank 1. A stale
    // value would send the turtle to the wrong test in Update.
    turtleMoving = turtlePosition == 1 ? 2 : 1;
    LogInfo("rides to bank {}", turtleMoving);
}

void Puzzle_Turtle::Update() {
    if (!TurtlePath || turtleMoving == 0)
        return;
    const float at = TurtlePath->normalizedPosition();
    // Both tests rely on falling positions. From bank 1 the value runs from 0.73 down, and the
    // first one below 0.2 is bank 2. From bank 2 it runs from 0.2 to 0, wraps to 1 and falls to
    // 0.73; the lower bound keeps 0.19, just after departure, from passing as bank 1.
    if (turtleMoving == 2 && at < kBank2)
        Arrive(2, CameraStaticLocation_Jump2.Get());
    else if (turtleMoving == 1 && at > kBank2 && at < kBank1)
        Arrive(1, CameraStaticLocation_Jump1.Get());
}

void Puzzle_Turtle::Arrive(int bank, engine::GameObject* shot) {
    key_.Save(*this, bank);
    // Update notices the bank a little past its mark; this puts the turtle back on the exact
    // position.
    Hold(bank == 1 ? kBank1 : kBank2);
    Show(bank == 1 ? JumpSpot : JumpSpot2, true);
    // Without this reset Update would find the same arrival again in the next frame.
    turtleMoving = 0;
    turtlePosition = bank;
    LogInfo("at bank {}", bank);
    // A called turtle arrives without a rider, so the interface, seat, music and camera are
    // touched after a ride alone.
    if (isOnTurtle) {
        isOnTurtle = false;
        hub::ForceNormalGameUI();
        RideSteps::Release(ReduzePosition.Get());
        AwesomeMusic(false);
        Show(WaterWorm, true);
        // Reduze has left the seat by now; the jump ashore follows 1.5 s later, while the 6 s shot
        // still runs.
        Invoke("JumpDelay", kJumpDelay);
        RideSteps::Shot(shot, E_CameraTransitions::Fade, kShotSeconds);
    }
    if (TurtleAnimator)
        TurtleAnimator->SetTrigger("Idle");
}

void Puzzle_Turtle::JumpDelay() {
    hub::OnUseAbility(E_ReduzeAbility::Jump, 0);
}

void Puzzle_Turtle::OnForceTurtlePosition1() {
    Hold(kBank1);
    turtlePosition = 1;
}

void Puzzle_Turtle::OnForceTurtlePosition2() {
    Hold(kBank2);
    turtlePosition = 2;
}

// --- The jump spots ----------------------------------------------------------------------------

void TurtleJumpSpot::Reflect(engine::TypeBuilder<TurtleJumpSpot>& t) {
    ENGINE_FIELD(JumpStartPoint);
    ENGINE_FIELD(JumpEndPoint);
    ENGINE_FIELD(CameraStatic);
    ENGINE_FIELD(PuzzleTurtleScript);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnTriggerAbility);
}

void TurtleJumpSpot::OnActivateAbility(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, JumpStartPoint.Get(), "JumpStartPoint", _marker);
}

// Both points are needed before anything moves: the start gives the facing and the take-off, the
// end gives the landing.
void TurtleJumpSpot::OnTriggerAbility() {
    if (!JumpStartPoint || !JumpEndPoint) {
        LogError("fields 'JumpStartPoint' and 'JumpEndPoint' must both be set; no jump");
        return;
    }
    if (engine::GameObject* reduze = hub::ReduzeBody())
        reduze->transform()->SetRotation(JumpStartPoint->transform()->rotation());
    hub::UpdateJumpingAtJumpSpot(JumpStartPoint.Get(), JumpEndPoint.Get());
    if (CameraStatic)
        RideSteps::Shot(CameraStatic.Get(), E_CameraTransitions::Fade);
}

void Puzzle_Turtle2::Reflect(engine::TypeBuilder<Puzzle_Turtle2>& t) {
    ENGINE_FIELD(MyID);
    ENGINE_HANDLER(LandJump);
}

void Puzzle_Turtle2::OnTriggerAbility() {
    TurtleJumpSpot::OnTriggerAbility();
    if (!PuzzleTurtleScript) {
        LogError("field 'PuzzleTurtleScript' is not set; there is no turtle to ride");
        return;
    }
    // Puts the turtle under the jump and records its bank, which OnStartRideTurtle reads when
    // LandJump runs 4 s later. With MyID 0 the turtle waits at bank 1 and the ride goes to bank 2.
    if (MyID == 0)
        PuzzleTurtleScript->OnForceTurtlePosition1();
    else
        PuzzleTurtleScript->OnForceTurtlePosition2();
    Invoke("LandJump", kLandDelay);
}

void Puzzle_Turtle2::LandJump() {
    // The jump's shot was started without a duration, so it has to be ended here before the ride
    // begins.
    RideSteps::EndShot();
    if (PuzzleTurtleScript)
        PuzzleTurtleScript->OnStartRideTurtle();
}

void Puzzle_Turtle3::Reflect(engine::TypeBuilder<Puzzle_Turtle3>&) {}

} // namespace brisal
