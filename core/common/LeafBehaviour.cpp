/*
 * Registers LeafBehaviour as a component that adds no logic.
 */
#include "core/common/LeafBehaviour.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(LeafBehaviour)

} // namespace brisal
