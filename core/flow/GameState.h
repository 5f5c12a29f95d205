#pragma once
// The two state values of the game flow: what the player is doing now (GameState) and the region
// the story has reached (ProgressionState, saved as "CurrentGameState").

#include "engine/core/Enum.h"

namespace brisal {

/// What runs now: a load, one of the menu pages, the title screen or play.
ENGINE_ENUM(GameState, IsLoading = 0, IsMainMenu = 1, IsOptionsMenu = 2, IsQuitConfirmMenu = 3,
            IsNewGameConfirmMenu = 4, IsGame = 5, IsTitleScreen = 6)

/// The region the story has reached; 0 means no saved game, 1 is saved at the end of the game.
ENGINE_ENUM(ProgressionState, Loading = 0, MainMenu = 1, Introduction = 2, Meadows = 3, PinkHills = 4,
            Beach = 5, Jungle = 6, Desert = 7, MachineWorld = 8, Credits = 9)

/// The page of the options frame shown.
ENGINE_ENUM(OptionsMenuState, None = 0, GameOptions = 1, ControlsOptions = 2, AudioOptions = 3,
            GraphicsOptions = 4)

} // namespace brisal
