/*
 * Registers eight components without fields or behaviour under their class names, so that scene
 * data naming them still finds a type to load.
 */
#include "core/EmptyComponents.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(WaterDepthPlatformSpecifics)
ENGINE_REGISTER_COMPONENT(DestroyMovementTimed)
ENGINE_REGISTER_COMPONENT(EditorAreaVisualisation)
ENGINE_REGISTER_COMPONENT(LeafBehaviour)
ENGINE_REGISTER_COMPONENT(CheatCodeManager)
ENGINE_REGISTER_COMPONENT(Enums)
ENGINE_REGISTER_COMPONENT(EnvironmentPlacer)
ENGINE_REGISTER_COMPONENT(ExampleRenderTexturePlayback)

} // namespace brisal
