#include "creature/assembly/CreatureController.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CreatureController)

void CreatureController::Reflect(engine::TypeBuilder<CreatureController>& t) {
    ENGINE_FIELD(CreatingReduze);
}

} // namespace brisal
