#include "creature/blueprint/BluePrintMachine.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(BluePrintMachine)

void BluePrintMachine::Reflect(engine::TypeBuilder<BluePrintMachine>& t) {
    ENGINE_FIELD(IsSuccess);
    ENGINE_HANDLER(OnActivateBluePrintMachine);
    ENGINE_HANDLER(OnDeactivateBluePrintMachine);
}

void BluePrintMachine::OnActivateBluePrintMachine() {}

void BluePrintMachine::OnDeactivateBluePrintMachine() {}

void BluePrintMachine::OnPressButton1() {}

void BluePrintMachine::OnPressButton2() {}

void BluePrintMachine::OnPressButton3() {}

void BluePrintMachine::OnPressButton4() {}

} // namespace brisal
