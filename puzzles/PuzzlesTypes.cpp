#include "puzzles/PuzzlesTypes.h"

#include "engine/core/TypeInfo.h"
#include "puzzles/bridge/Puzzle_BridgeBuild.h"
#include "puzzles/creatures/Puzzle_Piranhas.h"
#include "puzzles/creatures/Puzzle_TransportBeetle.h"
#include "puzzles/creatures/Puzzle_VinesWall.h"
#include "puzzles/creatures/Puzzle_Whale.h"
#include "puzzles/doors/Puzzle_WallDoor.h"
#include "puzzles/ducks/Puzzle_Duck.h"
#include "puzzles/elevator/Puzzle_ElevatorRoom.h"
#include "puzzles/gate/Puzzle_ConnectionPart.h"
#include "puzzles/gate/Puzzle_Gate.h"
#include "puzzles/gate/Puzzle_KingCrab.h"
#include "puzzles/gate/Puzzle_Symbols.h"
#include "puzzles/guards/Puzzle_Jaguar.h"
#include "puzzles/guards/Puzzle_Snake.h"
#include "puzzles/herds/Beaver_Puzzle.h"
#include "puzzles/herds/Puzzle_SleepingBoars.h"
#include "puzzles/moles/Puzzle_Mole.h"
#include "puzzles/power/Puzzle_ActivatePower.h"
#include "puzzles/power/Puzzle_EnergyRing.h"
#include "puzzles/power/Puzzle_PowerConnect.h"
#include "puzzles/races/Block_ArmadilloRun.h"
#include "puzzles/races/Puzzle_ArmadilloRace.h"
#include "puzzles/races/Puzzle_LobsterRace.h"
#include "puzzles/races/Puzzle_MonkeyRace.h"
#include "puzzles/squirrels/Squirrel_Puzzle.h"
#include "puzzles/train/Puzzle_TrainMovement.h"
#include "puzzles/water/Puzzle_BeachDam.h"
#include "puzzles/water/Puzzle_WaterPump.h"
#include "puzzles/wool/AphidWoolTransport.h"

namespace brisal {

void RegisterPuzzlesTypes() {
    // puzzles/bridge
    engine::RegisterTypes<Puzzle_BridgeBuild, Puzzle_BridgeBuildActivator>();
    // puzzles/creatures
    engine::RegisterTypes<Puzzle_Piranhas, Puzzle_TransportBeetle, Puzzle_VinesWall, Puzzle_Whale>();
    // puzzles/doors
    engine::RegisterTypes<Puzzle_WallDoor, WallDoorTwoWay, WallDoor_Activator>();
    // puzzles/ducks
    engine::RegisterTypes<Puzzle_Duck, Puzzle_CallDuck>();
    // puzzles/elevator
    engine::RegisterTypes<Puzzle_ElevatorRoom>();
    // puzzles/gate
    engine::RegisterTypes<Puzzle_ConnectionPart, Puzzle_Gate, Puzzle_Symbols, Puzzle_KingCrab,
                          Puzzle_UnderWaterCrab>();
    // puzzles/guards
    engine::RegisterTypes<Puzzle_Jaguar, Puzzle_Snake, Puzzle_Snake_Generic>();
    // puzzles/herds
    engine::RegisterTypes<Beaver_Puzzle, Puzzle_SleepingBoars>();
    // puzzles/moles
    engine::RegisterTypes<Puzzle_Mole, Puzzle_Mole_Advanced>();
    // puzzles/power
    engine::RegisterTypes<Puzzle_ActivatePower, Puzzle_EnergyRing, Puzzle_PowerConnect>();
    // puzzles/races
    engine::RegisterTypes<Puzzle_ArmadilloRace, Puzzle_LobsterRace, Block_ArmadilloRun,
                          BlockTrigger_ArmadilloRun, Puzzle_MonkeyRace>();
    // puzzles/squirrels
    engine::RegisterTypes<Squirrel_Puzzle>();
    // puzzles/train
    engine::RegisterTypes<Puzzle_TrainMovement, Trigger_Puzzle_TrainMovement, Trigger_NextTrainStop>();
    // puzzles/water
    engine::RegisterTypes<Puzzle_BeachDam, Puzzle_PipeDrain, Puzzle_WaterRad, Puzzle_WaterPump>();
    // puzzles/wool
    engine::RegisterTypes<AphidWoolTransport>();
}

} // namespace brisal
