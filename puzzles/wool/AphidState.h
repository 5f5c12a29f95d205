#pragma once
// What a wool-carrying aphid is doing; it starts Idle and uses Collecting, Placing and Insert.

#include "engine/core/Enum.h"

namespace brisal {

ENGINE_ENUM(AphidState, Nothing = 0, Collecting = 1, Placing = 2, Insert = 3, Idle = 4, Walking = 5)

} // namespace brisal
