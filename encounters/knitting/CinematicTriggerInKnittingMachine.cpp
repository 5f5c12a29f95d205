/*
 * Plays the repair, the walk out and the end of the tutorial as one coroutine. WaitForEnd starts
 * the repair shortly before the first narration ends, waits until the knitting stops, and then
 * runs a second narration under a second fixed shot. With EndCinematic set it turns the machine's
 * collider back on, ends the tutorial and calls EndOfCinematic, which saves the chain and releases
 * the camera. Without a chain the volume saves its own flag at the end.
 */
#include "encounters/knitting/CinematicTriggerInKnittingMachine.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"
#include "core/sound/AudioFileObjectClass.h"
#include "creature/knitting/KnittingMachineUIController.h"
#include "encounters/cinematics/CinematicTrain.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerInKnittingMachine)

namespace {
// False when the UI or its machine controller is missing, so the wait in WaitForEnd passes instead
// of hanging.
bool Knitting() {
    UIManager* ui = UIManager::Instance.Get();
    return ui && ui->KnittingMachineUIController && ui->KnittingMachineUIController->runningKnitter;
}
} // namespace

void CinematicTriggerInKnittingMachine::Reflect(engine::TypeBuilder<CinematicTriggerInKnittingMachine>& t) {
    ENGINE_FIELD(AudioObject2);
    ENGINE_FIELD(ReduzePosition2);
    ENGINE_FIELD(FixedCameraPosition2);
    ENGINE_FIELD(KnittingMachineCollider);
    ENGINE_HANDLER(OnSave);
}

void CinematicTriggerInKnittingMachine::Start() {
    // A finished volume goes before its fields are checked, so it logs no errors about them.
    if (LoadVolume()) {
        engine::Destroy(gameObject());
        return;
    }
    if (!AudioObject2)
        LogError("field 'AudioObject2' is not set; the second narration is skipped");
    if (!ReduzePosition2)
        LogError("field 'ReduzePosition2' is not set; Reduze does not walk out after the repair");
}

void CinematicTriggerInKnittingMachine::TriggerEnter(engine::GameObject*) {
    if (!FirstEntry())
        return;
    Enter();
    // A silent volume that ends the cinematic at entry keeps the machine's collider.
    if (AudioObject || !EndCinematic)
        CinematicSteps::SwitchOff(KnittingMachineCollider.Get());
}

void CinematicTriggerInKnittingMachine::WalkOut() {
    if (ReduzePosition2)
        CinematicSteps::SendReduze(*ReduzePosition2, *ReduzePosition2, false);
}

engine::Routine CinematicTriggerInKnittingMachine::WaitForEnd(float t) {
    const float narration = NarrationWait(t);
    // The repair begins kRepairLead seconds before the narration's end; a narration shorter than
    // that gives a negative difference, which is raised to 0.
    co_await engine::WaitForSecondsRealtime(std::max(0.0f, narration - kRepairLead));
    LogInfo("the knitting machine repairs Reduze");
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnFakeKnittingMachineFixReduze();
    // Must follow the call that starts the repair: if no knitter is running at the check, the wait
    // is over at once.
    co_await engine::WaitWhile(Knitting);

    LogInfo("Reduze walks out of the knitting machine");
    WalkOut();
    // The length returned here sets how long the second shot stands before the end.
    const float second = CinematicSteps::Narrate(*this, AudioObject2.get());
    CinematicSteps::FixedShot(thisCameraController.Get(), FixedCameraPosition2.Get(),
                              E_CameraTransitions::Lerp);
    co_await engine::WaitForSecondsRealtime(second);

    if (EndCinematic) {
        // Undoes the switching off at entry, but only when this volume ends the cinematic.
        if (KnittingMachineCollider)
            KnittingMachineCollider->SetEnabled(true);
        if (CharactersManager* hub = CharactersManager::Instance.Get())
            hub->OnTutorialDeactivate();
        EndOfCinematic();
    }
    if (!CinematicSteps::ChainOf(*this))
        OnSave();
}

void CinematicTriggerInKnittingMachine::EndOfCinematic() {
    if (CinematicTrain* train = CinematicSteps::ChainOf(*this))
        train->OnSaveAll();
    // Also serves an ending that does not come through WaitForEnd; after WaitForEnd it sends
    // Reduze to the same mark a second time.
    WalkOut();
    LogInfo("the tutorial ends");
    CinematicSteps::EndShot(thisCameraController.Get(), static_cast<bool>(FixedCameraPosition),
                            static_cast<bool>(LerpLocation));
}

void CinematicTriggerInKnittingMachine::OnSave() {
    isComplete = true;
    flag.Save(*this);
}

} // namespace brisal
