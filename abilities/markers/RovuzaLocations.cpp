#include "abilities/markers/RovuzaLocations.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(RovuzaLocations)

void RovuzaLocations::Reflect(engine::TypeBuilder<RovuzaLocations>& t) {
    ENGINE_FIELD(Rotator);
    ENGINE_FIELD(MainLight);
}

} // namespace brisal
