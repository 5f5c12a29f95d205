#pragma once
// The player's input scheme; only the controls option writes it, no device is detected by itself.

#include "engine/core/Enum.h"

namespace brisal {

/// Mouse: pointer or touch, tap or click to walk; Keyboard; Controller: a game controller.
ENGINE_ENUM(E_ControlScheme, Mouse = 0, Keyboard = 1, Controller = 2)

} // namespace brisal
