/*
 * Offers Repeat but registers no OnSave handler, so a chain's broadcast passes this volume by.
 */
#include "encounters/cinematics/CinematicTriggerNoSave.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerNoSave)

void CinematicTriggerNoSave::Reflect(engine::TypeBuilder<CinematicTriggerNoSave>& t) {
    ENGINE_FIELD(Repeat);
}

} // namespace brisal
