#pragma once
// Scene data still names this component; it has no fields and does nothing, so old scenes load
// without errors.

#include "engine/core/Component.h"

namespace brisal {

/// A leaf prop without behaviour.
class LeafBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(LeafBehaviour, engine::Behaviour)
};

} // namespace brisal
