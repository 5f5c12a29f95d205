#pragma once
// The controller radial menus' state; movement and camera input ignore the sticks while a wheel is up.

#include "engine/core/Enum.h"

namespace brisal {

ENGINE_ENUM(E_RadialMenuState, closed = 0, opened = 1, closing = 2)

} // namespace brisal
