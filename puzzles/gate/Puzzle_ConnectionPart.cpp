#include "puzzles/gate/Puzzle_ConnectionPart.h"

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_ConnectionPart)

void Puzzle_ConnectionPart::Reflect(engine::TypeBuilder<Puzzle_ConnectionPart>& t) {
    ENGINE_FIELD(MissingGear);
    ENGINE_FIELD(AnimationMachineRight);
    ENGINE_FIELD(GearPlaced);
    ENGINE_FIELD(SymbolsCompleted);
    ENGINE_HANDLER(OnUseLever);
    ENGINE_HANDLER(TurnGear);
    ENGINE_HANDLER(OnPlacedGear);
    ENGINE_HANDLER(OnComplete);
}

// A part completed before this load shows both halves done at once.
void Puzzle_ConnectionPart::Start() {
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (!isComplete)
        return;
    GearPlaced = true;
    SymbolsCompleted = true;
    ShowGear();
}

void Puzzle_ConnectionPart::ShowGear() {
    if (MissingGear)
        MissingGear->SetActive(true);
    if (AnimationMachineRight)
        AnimationMachineRight->SetTrigger("On");
}

void Puzzle_ConnectionPart::OnUseLever(int _symbolID) {
    whichSymbol = _symbolID;
    Invoke("TurnGear", kTurnDelay);
}

void Puzzle_ConnectionPart::TurnGear() {
    LogInfo("symbol {} turns", whichSymbol);
}

void Puzzle_ConnectionPart::OnPlacedGear() {
    GearPlaced = true;
    ShowGear();
    LogInfo("the gear is in place");
    if (SymbolsCompleted)
        OnComplete();
}

void Puzzle_ConnectionPart::OnComplete() {
    if (isComplete)
        return;
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    LogInfo("complete");
}

} // namespace brisal
