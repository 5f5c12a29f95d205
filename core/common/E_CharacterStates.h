#pragma once
// Reduze's state, shared by movement, abilities, machines and cinematics. No transition table: each
// owner moves it between the values it needs.

#include "engine/core/Enum.h"

namespace brisal {

ENGINE_ENUM(E_CharacterStates,
            Idle = 0, Moving = 1, Rotating = 2, Flying = 3, Sailing = 4, EnteringKnittingMachine = 5,
            InKnittingMachine = 6, EnteringBluePrintMachine = 7, InBluePrintMachine = 8,
            InCinematic = 9, UsingAbility = 10, LockedCinematic = 11, EnteringMemoryMachine = 12,
            InMemoryMachine = 13, EnteringMagnetMachine = 14, InMagnetMachine = 15)

} // namespace brisal
