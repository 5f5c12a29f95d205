#include "creature/memory/MoonMemoryMachineController.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MoonMemoryMachineController)

void MoonMemoryMachineController::Reflect(engine::TypeBuilder<MoonMemoryMachineController>& t) {
    ENGINE_FIELD(RovuzaEnterObject);
    ENGINE_HANDLER(OnActivateMemoryMachine);
}

void MoonMemoryMachineController::OnActivateMemoryMachine() {}

} // namespace brisal
