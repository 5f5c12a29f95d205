#include "creature/knitting/KnittingMachineUIController.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(KnittingMachineUIController)

void KnittingMachineUIController::Reflect(engine::TypeBuilder<KnittingMachineUIController>&) {}

engine::Routine KnittingMachineUIController::OnSetNewTextureController(std::string, E_BodyPart,
                                                                       FabricTooltipController*) {
    co_return;
}

void KnittingMachineUIController::OnEngageKnittingMachineUI(engine::GameObject*) {}

void KnittingMachineUIController::OnDisengageKnittingMachineUI() {}

engine::Routine KnittingMachineUIController::OnFixTutorialReduze() {
    co_return;
}

engine::Routine KnittingMachineUIController::OnBuildRandomAnimal() {
    co_return;
}

void KnittingMachineUIController::OnPointerEnterBlueprint(engine::GameObject*) {}

void KnittingMachineUIController::OnPointerEnterSpecificBlueprint(engine::GameObject*) {}

void KnittingMachineUIController::OnPointerExitSpecificBlueprint() {}

void KnittingMachineUIController::OnPointerEnterAbility(engine::GameObject*) {}

void KnittingMachineUIController::OnPointerExitAbility() {}

} // namespace brisal
