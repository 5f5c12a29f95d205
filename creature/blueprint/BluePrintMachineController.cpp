#include "creature/blueprint/BluePrintMachineController.h"

#include "creature/blueprint/BluePrintMachine.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(BluePrintMachineController)

void BluePrintMachineController::Reflect(engine::TypeBuilder<BluePrintMachineController>& t) {
    ENGINE_FIELD(ReduzeEnterObject);
    ENGINE_FIELD(ReduzeExitObject);
    ENGINE_FIELD(CameraPosition);
    ENGINE_FIELD(RovuzaEnterObject);
    ENGINE_FIELD(BluePrintMachineBehaviour);
}

} // namespace brisal
