/*
 * Registers the component and binds the rig's object and light references to scene data; it adds
 * no behaviour of its own.
 */
#include "abilities/markers/RovuzaLocations.h"

#include "engine/core/Reflection.h"
#include "engine/render/Light.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(RovuzaLocations)

void RovuzaLocations::Reflect(engine::TypeBuilder<RovuzaLocations>& t) {
    ENGINE_FIELD(Rotator);
    ENGINE_FIELD(Forward);
    ENGINE_FIELD(BiglightParticles);
    ENGINE_FIELD(BigLight);
    ENGINE_FIELD(MainLight);
    ENGINE_FIELD(LowBudgetLight);
}

} // namespace brisal
