#pragma once
// Scene data still names this component; it has no fields and does nothing, so old scenes load
// without errors.

#include "engine/core/Component.h"

namespace brisal {

/// A leftover render-texture playback sample.
class ExampleRenderTexturePlayback : public engine::Behaviour {
    ENGINE_COMPONENT(ExampleRenderTexturePlayback, engine::Behaviour)
};

} // namespace brisal
