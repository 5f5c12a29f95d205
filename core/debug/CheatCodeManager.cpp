/*
 * Registers CheatCodeManager, whose class holds no state or code.
 */
#include "core/debug/CheatCodeManager.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CheatCodeManager)

} // namespace brisal
