#pragma once
// Scene data still names this component; it has no fields and does nothing, so old scenes load
// without errors.

#include "engine/core/Component.h"

namespace brisal {

/// An authoring-time placement helper.
class EnvironmentPlacer : public engine::Behaviour {
    ENGINE_COMPONENT(EnvironmentPlacer, engine::Behaviour)
};

} // namespace brisal
