/*
 * Registers the component with the engine and exposes its field CreatingReduze under the same
 * name.
 */
#include "creature/CreatureController.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CreatureController)

void CreatureController::Reflect(engine::TypeBuilder<CreatureController>& t) {
    t.Field("CreatingReduze", &CreatureController::CreatingReduze);
}

} // namespace brisal
