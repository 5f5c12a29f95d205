#include "creature/knitting/KnittingMachineUIController.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(KnittingMachineUIController)

void KnittingMachineUIController::Reflect(engine::TypeBuilder<KnittingMachineUIController>&) {}

engine::Routine KnittingMachineUIController::OnSetNewTextureController(std::string, E_BodyPart,
                                                                       FabricTooltipController*) {
    co_return;
}

} // namespace brisal
