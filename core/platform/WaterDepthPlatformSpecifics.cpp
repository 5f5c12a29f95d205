/*
 * Only registers the component with the engine; no behaviour is defined.
 */
#include "core/platform/WaterDepthPlatformSpecifics.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(WaterDepthPlatformSpecifics)

} // namespace brisal
