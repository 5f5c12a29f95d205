#include "puzzles/train/Puzzle_TrainMovement.h"

#include "creature/magnet/MagnetMachine.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_TrainMovement)

void Puzzle_TrainMovement::Reflect(engine::TypeBuilder<Puzzle_TrainMovement>& t) {
    ENGINE_FIELD(MagnetMachines);
    ENGINE_FIELD(CurrentStop);
}

void Puzzle_TrainMovement::OnActivateMagnetMachine() {}

void Puzzle_TrainMovement::OnDeactivateMagnetMachine() {}

void Puzzle_TrainMovement::OnPressedLeft() {}

void Puzzle_TrainMovement::OnPressedCurrent() {}

void Puzzle_TrainMovement::OnPressedRight() {}

} // namespace brisal
