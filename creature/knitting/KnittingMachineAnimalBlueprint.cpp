#include "creature/knitting/KnittingMachineAnimalBlueprint.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(KnittingMachineAnimalBlueprint)

void KnittingMachineAnimalBlueprint::Reflect(engine::TypeBuilder<KnittingMachineAnimalBlueprint>&) {}

} // namespace brisal
