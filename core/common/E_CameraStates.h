#pragma once
// The gameplay camera's modes and the transitions of its fixed shots.

#include "engine/core/Enum.h"

namespace brisal {

/// What the gameplay camera does now; the characters hub and the game flow write it.
ENGINE_ENUM(E_CameraStates, Idle = 0, Reduze = 1, Rovuza = 2, EnteredKnittingMachine = 3,
            EnteredBluePrintMachine = 4, CinematicStatic = 5, CinematicDynamic = 6, EnteredMemoryMachine = 7,
            FixedCinematicPositionLerp = 8, FixedCinematicPositionFade = 9, EndFixedCinematicPosition = 10,
            EnteredMagnetMachine = 11)

/// How the camera moves into and out of a fixed shot.
ENGINE_ENUM(E_CameraTransitions, None = 0, Lerp = 1, Fade = 2)

} // namespace brisal
