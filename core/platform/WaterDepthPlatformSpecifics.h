#pragma once
// Scene data still names this component; it has no fields and does nothing, so old scenes load
// without errors.

#include "engine/core/Component.h"

namespace brisal {

/// Formerly tuned water depth per platform.
class WaterDepthPlatformSpecifics : public engine::Behaviour {
    ENGINE_COMPONENT(WaterDepthPlatformSpecifics, engine::Behaviour)
};

} // namespace brisal
