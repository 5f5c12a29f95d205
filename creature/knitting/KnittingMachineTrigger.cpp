/*
 * Has the hub save the player's location whenever something enters the volume; what entered is not
 * examined, leaving does nothing, and both handlers are registered along with the machine
 * reference.
 */
#include "creature/knitting/KnittingMachineTrigger.h"

#include "characters/hub/Hub.h"
#include "creature/knitting/KnittingMachineController.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(KnittingMachineTrigger)

void KnittingMachineTrigger::Reflect(engine::TypeBuilder<KnittingMachineTrigger>& t) {
    ENGINE_FIELD(ThisKnittingMachine);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void KnittingMachineTrigger::TriggerEnter(engine::GameObject*) {
    hub::OnSavePlayerLocation();
}

void KnittingMachineTrigger::TriggerExit(engine::GameObject*) {}

} // namespace brisal
