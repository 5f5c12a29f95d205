#include "creature/magnet/MagnetMachineController.h"

#include "engine/core/Reflection.h"
#include "puzzles/train/Puzzle_TrainMovement.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MagnetMachineController)

void MagnetMachineController::Reflect(engine::TypeBuilder<MagnetMachineController>& t) {
    ENGINE_FIELD(RovuzaEnterObject);
    ENGINE_FIELD(MagnetMachineBehaviour);
}

} // namespace brisal
