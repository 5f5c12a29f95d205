/*
 * Takes one power part from scene load to its end state. A lever push stores a ring number and
 * schedules a turn, Update advances that turn, and once the step reports true the sensors are
 * counted. The ring half and the gear half can finish in either order: the code that ends one half
 * also tests the flag of the other, so the later one starts the completion. A live completion and
 * a completed load both go through Oncompleted, which sets the same end state for both.
 */
#include "puzzles/gate/Puzzle_ConnectionPart.h"

#include "abilities/push/PushForSymbolChange.h"
#include "core/sound/AudioFileObjectClass.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_ConnectionPart)

namespace {
const engine::Name kOn("On");
const engine::Name kOff("Off");
} // namespace

void Puzzle_ConnectionPart::Reflect(engine::TypeBuilder<Puzzle_ConnectionPart>& t) {
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(MyMagnetMachine);
    ENGINE_FIELD(MissingGear);
    ENGINE_FIELD(PlaceGearTrigger);
    ENGINE_FIELD(RotatingParts);
    ENGINE_FIELD(Levers);
    ENGINE_FIELD(Sensors);
    ENGINE_FIELD(SensorsGoTo);
    ENGINE_FIELD(GlowMaterial);
    ENGINE_FIELD(GlowingParts);
    ENGINE_FIELD(AnimationMachineRight);
    ENGINE_FIELD(AnimationMachineLeft);
    ENGINE_FIELD(EnergyOn);
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(Audio_OneGear);
    ENGINE_FIELD(Audio_GearsTurn);
    ENGINE_FIELD(GearPlaced);
    ENGINE_FIELD(SymbolsCompleted);
    ENGINE_FIELD(GivesPower);
    ENGINE_HANDLER(OnUseLever);
    ENGINE_HANDLER(TurnGear);
    ENGINE_HANDLER(OnPlacedGear);
    ENGINE_HANDLER(OnComplete);
    ENGINE_HANDLER(AutoStopCam);
}

void Puzzle_ConnectionPart::Start() {
    SymbolRings::CheckLists(*this, Sensors, SensorsGoTo);
    // A wrong id is only reported here; TurnGear tests the number again before using it. With
    // three RotatingParts the valid ids are 0 to 2.
    for (size_t i = 0; i < Levers.size(); ++i) {
        const PushForSymbolChange* lever = Levers[i] ? Levers[i]->GetComponent<PushForSymbolChange>() : nullptr;
        if (lever && (lever->SymbolId < 0 || size_t(lever->SymbolId) >= RotatingParts.size()))
            LogError("field 'Levers[{}]': its SymbolId {} is not one of the {} RotatingParts; it turns nothing", i,
                     lever->SymbolId, RotatingParts.size());
    }
    isComplete = PuzzleSteps::Load(*this);
    // isComplete is already true here, so Oncompleted skips its save and only sets the end state.
    // The return keeps the scene's half flags from being applied over it.
    if (isComplete) {
        Oncompleted();
        return;
    }
    // With the rings set but the gear missing neither branch runs, so the left animator gets no
    // trigger and the glow waits for Oncompleted.
    if (!SymbolsCompleted) {
        PuzzleSteps::Trigger(AnimationMachineLeft.Get(), kOff);
        SymbolRings::Scramble(RotatingParts);
    } else if (GearPlaced) {
        PuzzleSteps::Trigger(AnimationMachineLeft.Get(), kOn);
        Glow();
    }
    PuzzleSteps::Show(MissingGear.Get(), GearPlaced);
    PuzzleSteps::Trigger(AnimationMachineRight.Get(), GearPlaced ? kOn : kOff);
    PuzzleSteps::Show(Audio_OneGear.Get(), !GearPlaced);
    PuzzleSteps::Show(Audio_GearsTurn.Get(), GearPlaced);
    if (GivesPower)
        SendPower();
}

void Puzzle_ConnectionPart::Glow() {
    if (!GlowMaterial)
        return;
    for (const engine::Ref<engine::GameObject>& part : GlowingParts)
        if (engine::Renderer* r = part ? part->GetComponent<engine::Renderer>() : nullptr)
            r->SetSharedMaterial(GlowMaterial);
}

void Puzzle_ConnectionPart::SendPower() {
    if (!MyMagnetMachine) {
        LogError("field 'MyMagnetMachine' is not set; no machine is powered");
        return;
    }
    MyMagnetMachine->BroadcastMessage("OnIsPowered", true);
}

void Puzzle_ConnectionPart::OnUseLever(int _symbolID) {
    // whichSymbol is read only when the delay ends, so a second push accepted within those 0.5 s
    // would replace the ring already chosen.
    if (isComplete || Turning())
        return;
    whichSymbol = _symbolID;
    Invoke("TurnGear", kTurnDelay);
}

void Puzzle_ConnectionPart::TurnGear() {
    LogInfo("symbol {} turns", whichSymbol);
    // A lever naming no ring was reported at load.
    if (whichSymbol >= 0 && size_t(whichSymbol) < RotatingParts.size() && RotatingParts[size_t(whichSymbol)])
        turn_.Begin(RotatingParts[size_t(whichSymbol)]->transform(), nullptr);
}

void Puzzle_ConnectionPart::Update() {
    if (turn_.Step(engine::Time::deltaTime()))
        CheckForCompletion();
}

void Puzzle_ConnectionPart::CheckForCompletion() {
    // The count must be exactly 3: with two sensors on their marks the levers stay on and the flag
    // stays as it was. Nothing in this class clears the flag again.
    if (SymbolRings::SensorsOnMarks(Sensors, SensorsGoTo) == 3) {
        SymbolsCompleted = true;
        PuzzleSteps::SwitchAll(Levers, false);
        LogInfo("the rings are set");
    }
    if (SymbolsCompleted && GearPlaced)
        OnComplete();
}

void Puzzle_ConnectionPart::OnPlacedGear() {
    if (isComplete)
        return;
    GearPlaced = true;
    PuzzleSteps::Show(MissingGear.Get(), true);
    PuzzleSteps::Trigger(AnimationMachineRight.Get(), kOn);
    LogInfo("the gear is in place");
    if (SymbolsCompleted)
        OnComplete();
}

void Puzzle_ConnectionPart::OnComplete() {
    if (isComplete)
        return;
    PuzzleSteps::Narrate(*this, AudioObject.get(), "AudioObject");
    // Sets isComplete, so a further call to OnComplete returns at its first test and starts no
    // second narration or shot.
    Oncompleted();
    PuzzleSteps::Play2D(EnergyOn, 1.0f);
    // The shot gets 0 as its length and is ended by AutoStopCam 5 s later.
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Fade, 0);
    Invoke("AutoStopCam", kShotSeconds);
}

void Puzzle_ConnectionPart::AutoStopCam() {
    PuzzleSteps::EndShot(*this, E_CameraTransitions::Lerp);
}

void Puzzle_ConnectionPart::Oncompleted() {
    // Live, the flag is still false and the state is saved once; after a load it is true and this
    // block is skipped. What follows runs in both cases.
    if (!isComplete) {
        isComplete = true;
        PuzzleSteps::Save(*this, true);
        LogInfo("complete");
    }
    PuzzleSteps::SwitchAll(Levers, false);
    GearPlaced = SymbolsCompleted = true;
    PuzzleSteps::Show(Audio_OneGear.Get(), false);
    PuzzleSteps::Show(Audio_GearsTurn.Get(), true);
    PuzzleSteps::Show(MissingGear.Get(), true);
    PuzzleSteps::Show(PlaceGearTrigger.Get(), false);
    PuzzleSteps::Trigger(AnimationMachineLeft.Get(), kOn);
    PuzzleSteps::Trigger(AnimationMachineRight.Get(), kOn);
    Glow();
    GivesPower = true;
    SendPower();
}

} // namespace brisal
