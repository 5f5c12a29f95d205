/*
 * Repairs a pump when the right item is dropped and shows the result. Start sets the broken look
 * and then loads the save; a repaired pump goes on to Oncompleted, the same method a matching drop
 * reaches. There isComplete separates the two: still false after a drop, it lets the save, the
 * gate call and the delayed shot happen once.
 */
#include "puzzles/water/Puzzle_WaterPump.h"

#include "puzzles/gate/Puzzle_Gate.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/core/Enum.h"
#include "engine/core/Reflection.h"
#include "engine/physics/SphereCollider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_WaterPump)

namespace {
const engine::Name kBroken("Broken");
const engine::Name kFixed("Fixed");
} // namespace

void Puzzle_WaterPump::Reflect(engine::TypeBuilder<Puzzle_WaterPump>& t) {
    ENGINE_FIELD(GearMissing);
    ENGINE_FIELD(Trigger);
    ENGINE_FIELD(PumpAnimation);
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(SaveObject);
    ENGINE_FIELD(OneGearTurningAudioLoop);
    ENGINE_FIELD(FiveGearsTurningAudioLoop);
    ENGINE_HANDLER(OnDropPickup);
    ENGINE_HANDLER(ShowWaterOn);
}

// The broken state is set first, so a repaired save only has to override it through Oncompleted.
void Puzzle_WaterPump::Start() {
    PuzzleSteps::Trigger(PumpAnimation.Get(), kBroken);
    PuzzleSteps::Show(OneGearTurningAudioLoop.Get(), true);
    PuzzleSteps::Show(FiveGearsTurningAudioLoop.Get(), false);
    PuzzleSteps::Show(GearMissing.Get(), false);
    isComplete = PuzzleSteps::Load(*this, SaveObject.Get());
    if (isComplete)
        Oncompleted();
}

void Puzzle_WaterPump::OnDropPickup(std::array<E_PickUpable, 2> _pickups) {
    // The isComplete test keeps a later drop from repeating the repair.
    if (_pickups[0] != _pickups[1] || isComplete)
        return;
    LogInfo("completed with {}", engine::EnumName(_pickups[1]));
    Oncompleted();
}

void Puzzle_WaterPump::Oncompleted() {
    if (!isComplete) {
        PuzzleSteps::Save(*this, true, SaveObject.Get());
        // Set before the gate is told, so OnCheckCompleted already answers true during that call.
        isComplete = true;
        if (Puzzle_Gate* gate = PuzzleSteps::Gate(*this, reportedNoGate_))
            gate->OnWaterPump();
        Invoke("ShowWaterOn", kShowDelay);
    }
    PuzzleSteps::Show(OneGearTurningAudioLoop.Get(), false);
    PuzzleSteps::Show(FiveGearsTurningAudioLoop.Get(), true);
    PuzzleSteps::Trigger(PumpAnimation.Get(), kFixed);
    // This object is hidden while the pump is broken and appears with the repair.
    PuzzleSteps::Show(GearMissing.Get(), true);
    PuzzleSteps::Switch(Trigger.Get(), false);
}

void Puzzle_WaterPump::ShowWaterOn() {
    // This shot has its own length, so nothing here has to end it.
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Fade,
                      kShotSeconds);
}

} // namespace brisal
