/*
 * Registers ExampleRenderTexturePlayback, a component without handlers of its own.
 */
#include "core/debug/ExampleRenderTexturePlayback.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ExampleRenderTexturePlayback)

} // namespace brisal
