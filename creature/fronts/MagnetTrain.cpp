#include "creature/fronts/MagnetTrain.h"

#include "engine/core/Reflection.h"

namespace brisal {

// Abstract: the type record serves the type tests and the reference fields.
ENGINE_REGISTER_COMPONENT(MagnetTrain)

} // namespace brisal
