/*
 * Registers the empty component so that scenes naming it still load.
 */
#include "core/common/DestroyMovementTimed.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(DestroyMovementTimed)

} // namespace brisal
