#pragma once
// Scene data still names this component; it has no fields and does nothing, so old scenes load
// without errors.

#include "engine/core/Component.h"

namespace brisal {

/// An authoring-only area outline.
class EditorAreaVisualisation : public engine::Behaviour {
    ENGINE_COMPONENT(EditorAreaVisualisation, engine::Behaviour)
};

} // namespace brisal
