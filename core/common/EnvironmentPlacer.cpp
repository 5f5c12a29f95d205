/*
 * Registers EnvironmentPlacer, an empty Behaviour, as a component type.
 */
#include "core/common/EnvironmentPlacer.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(EnvironmentPlacer)

} // namespace brisal
