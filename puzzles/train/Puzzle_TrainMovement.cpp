#include "puzzles/train/Puzzle_TrainMovement.h"

#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "creature/magnet/MagnetMachine.h"
#include "creature/magnet/MagnetMachineController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_TrainMovement)

namespace {
const engine::Name kActivateDelayName("ActivateDelay");
} // namespace

void Puzzle_TrainMovement::Reflect(engine::TypeBuilder<Puzzle_TrainMovement>& t) {
    ENGINE_FIELD(FirstTimeNarration);
    ENGINE_FIELD(TriggerScorpionActivate);
    ENGINE_FIELD(MagnetMachines);
    ENGINE_FIELD(CurrentStop);
    ENGINE_HANDLER(OnActivateMagnetMachine);
    ENGINE_HANDLER(OnDeactivateMagnetMachine);
    ENGINE_HANDLER(OnPressedLeft);
    ENGINE_HANDLER(OnPressedCurrent);
    ENGINE_HANDLER(OnPressedRight);
    ENGINE_HANDLER(ActivateDelay);
}

void Puzzle_TrainMovement::Start() {
    firstNarrationDone = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
}

MagnetMachine* Puzzle_TrainMovement::CurrentMachine() const {
    MagnetMachine* machine = CurrentStop >= 0 && CurrentStop < static_cast<int>(MagnetMachines.size())
                                 ? MagnetMachines[static_cast<size_t>(CurrentStop)].Get()
                                 : nullptr;
    if (!machine)
        LogError("field 'MagnetMachines' has no machine at stop {} ({} listed)", CurrentStop,
                 MagnetMachines.size());
    return machine;
}

void Puzzle_TrainMovement::OnActivateMagnetMachine() {
    if (!firstNarrationDone) {
        firstNarrationDone = true;
        Serializer::OnSave(UniqueID::GetUniqueString(this), true);
        if (FirstTimeNarration)
            AudioFileObjectClass::PlayNarration(FirstTimeNarration.get(), "Puzzle_TrainMovement");
    }
    CancelInvoke(kActivateDelayName);
    Invoke(kActivateDelayName, kActivateDelay);
}

// Acts only while a magnet visit of this train runs: a visit left before the delay ran out does not
// wake the machine (nor show its screen) afterwards.
void Puzzle_TrainMovement::ActivateDelay() {
    const UIManager* ui = UIManager::Instance;
    const MagnetMachineController* stand = ui ? ui->CurrentMagnetMachine.Get() : nullptr;
    if (!stand || stand->MagnetMachineBehaviour.Get() != this)
        return;
    if (TriggerScorpionActivate)
        TriggerScorpionActivate->SetActive(false);
    MagnetMachine* machine = CurrentMachine();
    if (!machine)
        return;
    if (machine->GotPower && UIManager::Instance)
        UIManager::Instance->OnInitializedMagnetMachine();
    machine->OnActivate();
}

// Leaving before the activation's delay has run cancels it: the machine is not woken after the visit.
void Puzzle_TrainMovement::OnDeactivateMagnetMachine() {
    CancelInvoke(kActivateDelayName);
    MagnetMachine* machine = CurrentMachine();
    if (!machine)
        return;
    if (TriggerScorpionActivate)
        TriggerScorpionActivate->SetActive(!machine->isComplete);
    machine->OnPressedCancel();
}

void Puzzle_TrainMovement::OnPressedLeft() {
    if (MagnetMachine* machine = CurrentMachine())
        machine->OnPressedLeft();
}

void Puzzle_TrainMovement::OnPressedCurrent() {
    if (MagnetMachine* machine = CurrentMachine())
        machine->OnPressedCurrent();
}

void Puzzle_TrainMovement::OnPressedRight() {
    if (MagnetMachine* machine = CurrentMachine())
        machine->OnPressedRight();
}

} // namespace brisal
