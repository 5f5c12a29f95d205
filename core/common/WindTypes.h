#pragma once
// The wind looks of the regions. The game flow writes progression − 2, so the credits give 7, a
// value with no name of its own.

#include "engine/core/Enum.h"

namespace brisal {

ENGINE_ENUM(WindTypes, none = 0, Meadows = 1, PinkHills = 2, Beach = 3, Jungle = 4, Desert = 5,
            MachineWorld = 6)

} // namespace brisal
