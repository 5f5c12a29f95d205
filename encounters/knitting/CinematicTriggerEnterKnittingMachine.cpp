/*
 * Waits out the narration in real time, brings the characters into the machine and sets two
 * delayed calls that finish the scene. With EndCinematic set, EndOfCinematic runs before those
 * calls are due. The flag is written through the chain if there is one, and otherwise by
 * WaitForEnd itself.
 */
#include "encounters/knitting/CinematicTriggerEnterKnittingMachine.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"
#include "encounters/cinematics/CinematicTrain.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerEnterKnittingMachine)

void CinematicTriggerEnterKnittingMachine::Reflect(
    engine::TypeBuilder<CinematicTriggerEnterKnittingMachine>& t) {
    ENGINE_HANDLER(OnSave);
    ENGINE_HANDLER(EnterKnittingMachine2);
    ENGINE_HANDLER(EnterKnittingMachine3);
}

engine::Routine CinematicTriggerEnterKnittingMachine::WaitForEnd(float t) {
    co_await engine::WaitForSecondsRealtime(NarrationWait(t));
    LogInfo("Reduze enters the knitting machine");
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnTutorialActivate();
    // Both delays count from here, so the machine starts 11 - 4 = 7 s after Rovuza settles. The
    // strings must match the handler names listed in Reflect.
    Invoke("EnterKnittingMachine2", kRovuzaIn);
    Invoke("EnterKnittingMachine3", kMachineOn);
    if (EndCinematic)
        EndOfCinematic();
    // In a chain without EndCinematic nothing is saved here; the flag waits until the chain is
    // saved from elsewhere.
    if (!CinematicSteps::ChainOf(*this))
        OnSave();
}

void CinematicTriggerEnterKnittingMachine::EndOfCinematic() {
    LogInfo("the cinematic ends");
    if (CinematicTrain* train = CinematicSteps::ChainOf(*this))
        train->OnSaveAll();
    if (!FixedCameraPosition)
        CinematicSteps::EndShot(thisCameraController.Get(), false, false);
}

void CinematicTriggerEnterKnittingMachine::EnterKnittingMachine2() {
    if (CharactersManager* hub = CharactersManager::Instance.Get()) {
        hub->CurrentRovuzaCharacterState = E_RovuzaCharacterStates::InKnittingMachine;
        hub->SemiEnableBigLight();
    }
}

void CinematicTriggerEnterKnittingMachine::EnterKnittingMachine3() {
    LogInfo("the tutorial machine starts");
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnFakeKnittingMachineActivateMachine();
}

// The component is left in place, as the two delayed calls can still be pending when this runs.
void CinematicTriggerEnterKnittingMachine::OnSave() {
    isComplete = true;
    flag.Save(*this);
}

} // namespace brisal
