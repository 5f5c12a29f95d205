#pragma once
// The five slots of Reduze's body.

#include "engine/core/Enum.h"

namespace brisal {

ENGINE_ENUM(E_BodyPart, Legs = 0, Body = 1, ArmLeft = 2, ArmRight = 3, Head = 4)

} // namespace brisal
