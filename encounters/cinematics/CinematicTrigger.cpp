/*
 * Adds the Repeat field and the OnSave answer to the shared volume, and registers a second
 * component that reflects nothing.
 */
#include "encounters/cinematics/CinematicTrigger.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTrigger)
ENGINE_REGISTER_COMPONENT(CinematicTriggerRepeat)

void CinematicTrigger::Reflect(engine::TypeBuilder<CinematicTrigger>& t) {
    ENGINE_FIELD(Repeat);
    ENGINE_HANDLER(OnSave);
}

void CinematicTriggerRepeat::Reflect(engine::TypeBuilder<CinematicTriggerRepeat>&) {}

} // namespace brisal
