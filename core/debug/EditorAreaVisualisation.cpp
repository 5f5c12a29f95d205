/*
 * Registers EditorAreaVisualisation, a Behaviour without handlers, as a component.
 */
#include "core/debug/EditorAreaVisualisation.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(EditorAreaVisualisation)

} // namespace brisal
