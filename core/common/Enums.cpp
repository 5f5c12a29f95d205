/*
 * Registers Enums with the engine; the class adds no behaviour.
 */
#include "core/common/Enums.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Enums)

} // namespace brisal
