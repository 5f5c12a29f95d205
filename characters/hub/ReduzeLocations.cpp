/*
 * Registers a component that holds references to a body object and its anchors, and lists them for
 * reflection, four of the six as required.
 */
#include "characters/hub/ReduzeLocations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ReduzeLocations)

void ReduzeLocations::Reflect(engine::TypeBuilder<ReduzeLocations>& t) {
    ENGINE_FIELD(Reduze).Required();
    ENGINE_FIELD(Head).Required();
    ENGINE_FIELD(Stamp);
    ENGINE_FIELD(Root).Required();
    ENGINE_FIELD(Front).Required();
    ENGINE_FIELD(LookatMouse);
}

} // namespace brisal
