#include "creature/blueprint/BluePrintMachineUIController.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(BluePrintMachineUIController)

void BluePrintMachineUIController::Reflect(engine::TypeBuilder<BluePrintMachineUIController>& t) {
    ENGINE_FIELD(InBluePrintMachine);
    ENGINE_HANDLER(OnEnteredBluePrintMachine);
    ENGINE_HANDLER(OnReadyBluePrintMachine);
    ENGINE_HANDLER(OnExitBluePrintMachine);
}

void BluePrintMachineUIController::OnEnteredBluePrintMachine() {}

void BluePrintMachineUIController::OnReadyBluePrintMachine() {}

void BluePrintMachineUIController::OnExitBluePrintMachine() {}

} // namespace brisal
