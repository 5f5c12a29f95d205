#pragma once
// Scene data still names this component; it has no fields and does nothing, so old scenes load
// without errors.

#include "engine/core/Component.h"

namespace brisal {

/// A holder object for shared enumerations.
class Enums : public engine::Behaviour {
    ENGINE_COMPONENT(Enums, engine::Behaviour)
};

} // namespace brisal
