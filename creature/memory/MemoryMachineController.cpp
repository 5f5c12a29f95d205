#include "creature/memory/MemoryMachineController.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MemoryMachineController)

void MemoryMachineController::Reflect(engine::TypeBuilder<MemoryMachineController>& t) {
    ENGINE_FIELD(RovuzaEnterObject);
    ENGINE_HANDLER(OnActivateMemoryMachine);
}

void MemoryMachineController::OnActivateMemoryMachine() {}

} // namespace brisal
