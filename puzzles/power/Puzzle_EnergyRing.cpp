/*
 * Turns one use of the ring into power for its machine. Load and use meet in Oncompleted, which
 * only sets the two flags; the machine hears of them through SendPower. The camera shot belongs to
 * the live use alone and is ended by a timer.
 */
#include "puzzles/power/Puzzle_EnergyRing.h"

#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_EnergyRing)

void Puzzle_EnergyRing::Reflect(engine::TypeBuilder<Puzzle_EnergyRing>& t) {
    ENGINE_FIELD(MyMagnetMachine);
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(GivesPower);
    ENGINE_HANDLER(OnUse);
    ENGINE_HANDLER(AutoStopCam);
}

void Puzzle_EnergyRing::Start() {
    if (!MyMagnetMachine)
        LogError("field 'MyMagnetMachine' is not set; the ring powers no machine");
    isComplete = PuzzleSteps::Load(*this);
    if (isComplete)
        Oncompleted();
    // Sent at the start for an unused ring too, which passes on the scene's GivesPower; for a used
    // one Oncompleted must have set the flag before this.
    SendPower(GivesPower);
}

void Puzzle_EnergyRing::SendPower(bool powered) {
    if (MyMagnetMachine)
        MyMagnetMachine->BroadcastMessage("OnIsPowered", powered);
}

// At load: the saved use gives power again.
void Puzzle_EnergyRing::Oncompleted() {
    isComplete = true;
    GivesPower = true;
}

void Puzzle_EnergyRing::OnUse() {
    // A repeated use skips the save but still sends power and takes the shot.
    if (!isComplete)
        PuzzleSteps::Save(*this, true);
    Oncompleted();
    LogInfo("the ring gives power");
    SendPower(true);
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Fade, 0);
    Invoke("AutoStopCam", kShotSeconds);
}

void Puzzle_EnergyRing::AutoStopCam() {
    PuzzleSteps::EndShot(*this, E_CameraTransitions::Lerp);
}

} // namespace brisal
