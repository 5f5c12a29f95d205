#pragma once
// The world axis a grid push moves its object along.

#include "engine/core/Enum.h"

namespace brisal {

ENGINE_ENUM(E_Direction, XPositive = 0, XNegative = 1, ZPositive = 2, ZNegative = 3)

} // namespace brisal
