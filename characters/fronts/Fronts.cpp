#include "characters/fronts/AbilityIconSlot.h"
#include "characters/fronts/MagnetTrain.h"

#include "engine/core/Reflection.h"

namespace brisal {

// Abstract: no factory and not named in scene data; the type records make the type tests and the
// reference fields work.
ENGINE_REGISTER_COMPONENT(AbilityIconSlot)
ENGINE_REGISTER_COMPONENT(MagnetTrain)

} // namespace brisal
