#pragma once
// Scene data still names this component; it has no fields and does nothing, so old scenes load
// without errors.

#include "engine/core/Component.h"

namespace brisal {

/// Formerly stopped a mover after a time.
class DestroyMovementTimed : public engine::Behaviour {
    ENGINE_COMPONENT(DestroyMovementTimed, engine::Behaviour)
};

} // namespace brisal
