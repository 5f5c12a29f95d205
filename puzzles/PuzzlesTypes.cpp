#include "puzzles/PuzzlesTypes.h"

#include "engine/core/TypeInfo.h"
#include "puzzles/gate/Puzzle_ConnectionPart.h"
#include "puzzles/moles/Puzzle_Mole.h"
#include "puzzles/power/Puzzle_PowerConnect.h"
#include "puzzles/races/Puzzle_LobsterRace.h"
#include "puzzles/squirrels/Squirrel_Puzzle.h"
#include "puzzles/train/Puzzle_TrainMovement.h"
#include "puzzles/water/Puzzle_WaterPump.h"
#include "puzzles/wool/AphidWoolTransport.h"
#include "puzzles/wool/Puzzle_AphidFirstEncounter.h"
#include "puzzles/wool/TubeComponent.h"
#include "puzzles/wool/TubeRoomController.h"
#include "puzzles/wool/WoolTube.h"

namespace brisal {

void RegisterPuzzlesTypes() {
    // puzzles/gate
    engine::RegisterTypes<Puzzle_ConnectionPart>();
    // puzzles/moles
    engine::RegisterTypes<Puzzle_Mole, Puzzle_Mole_Advanced>();
    // puzzles/power
    engine::RegisterTypes<Puzzle_PowerConnect>();
    // puzzles/races
    engine::RegisterTypes<Puzzle_LobsterRace>();
    // puzzles/squirrels
    engine::RegisterTypes<Squirrel_Puzzle>();
    // puzzles/train
    engine::RegisterTypes<Puzzle_TrainMovement>();
    // puzzles/water
    engine::RegisterTypes<Puzzle_WaterPump>();
    // puzzles/wool
    engine::RegisterTypes<AphidWoolTransport, TubeComponent, TubeRoomController, WoolTube,
                          Puzzle_AphidFirstEncounter>();
}

} // namespace brisal
