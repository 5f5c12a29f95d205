/*
 * Publishes the Rotator and MainLight members of RovuzaLocations to the engine's reflection under
 * their own names.
 */
#include "abilities/RovuzaLocations.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(RovuzaLocations)

void RovuzaLocations::Reflect(engine::TypeBuilder<RovuzaLocations>& t) {
    t.Field("Rotator", &RovuzaLocations::Rotator);
    t.Field("MainLight", &RovuzaLocations::MainLight);
}

} // namespace brisal
