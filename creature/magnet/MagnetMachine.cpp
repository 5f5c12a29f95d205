#include "creature/magnet/MagnetMachine.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MagnetMachine)

void MagnetMachine::Reflect(engine::TypeBuilder<MagnetMachine>& t) {
    ENGINE_FIELD(CameraStaticLocation);
}

} // namespace brisal
