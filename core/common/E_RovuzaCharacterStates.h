#pragma once
// Rovuza's state. Idle and LookAtMouse follow the right mouse button every frame; the higher values
// hold until the operation that ends them.

#include "engine/core/Enum.h"

namespace brisal {

ENGINE_ENUM(E_RovuzaCharacterStates,
            Idle = 0, LookAtMouse = 1, BigLight = 2, Scanning = 3, EnteringKnittingMachine = 4,
            InKnittingMachine = 5, EnteringBluePrintMachine = 6, InBluePrintMachine = 7,
            LockedCinematic = 8, EnteringMemoryMachine = 9, InMemoryMachine = 10,
            EnteringMagnetMachine = 11, InMagnetMachine = 12)

} // namespace brisal
