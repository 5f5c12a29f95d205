#include "creature/magnet/MagnetMachineUIController.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MagnetMachineUIController)

void MagnetMachineUIController::Reflect(engine::TypeBuilder<MagnetMachineUIController>& t) {
    ENGINE_HANDLER(OnEnteredMagnetMachine);
    ENGINE_HANDLER(OnReadyMagnetMachine);
    ENGINE_HANDLER(OnExitMagnetMachine);
}

void MagnetMachineUIController::OnEnteredMagnetMachine() {}

void MagnetMachineUIController::OnReadyMagnetMachine() {}

void MagnetMachineUIController::OnExitMagnetMachine() {}

} // namespace brisal
