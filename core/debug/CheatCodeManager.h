#pragma once
// Scene data still names this component; it has no fields and does nothing, so old scenes load
// without errors.

#include "engine/core/Component.h"

namespace brisal {

/// Cheat codes are not part of the shipped game.
class CheatCodeManager : public engine::Behaviour {
    ENGINE_COMPONENT(CheatCodeManager, engine::Behaviour)
};

} // namespace brisal
