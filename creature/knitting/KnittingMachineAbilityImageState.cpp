#include "creature/knitting/KnittingMachineAbilityImageState.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(KnittingMachineAbilityImageState)

void KnittingMachineAbilityImageState::Reflect(engine::TypeBuilder<KnittingMachineAbilityImageState>&) {}

} // namespace brisal
