/*
 * Hands the puzzle component types to the engine's type registry, in groups that follow the puzzle
 * folders. The types are passed to engine::RegisterTypes as template arguments, so the headers
 * that declare them have to be included here, although no object of those types is made. The
 * function takes no input, returns nothing and keeps no state of its own; its whole effect lies in
 * what the engine records. One header can supply several types, as Puzzle_BridgeBuild.h does with
 * the bridge and its activator, so the include list is shorter than the list of types.
 */
#include "puzzles/PuzzlesTypes.h"

#include "engine/core/TypeInfo.h"
#include "puzzles/bridge/Puzzle_BridgeBuild.h"
#include "puzzles/creatures/Puzzle_Piranhas.h"
#include "puzzles/creatures/Puzzle_TransportBeetle.h"
#include "puzzles/creatures/Puzzle_VinesWall.h"
#include "puzzles/creatures/Puzzle_Whale.h"
#include "puzzles/creatures/Puzzle_Woodpecker.h"
#include "puzzles/doors/Puzzle_WallDoor.h"
#include "puzzles/ducks/Puzzle_Duck.h"
#include "puzzles/elevator/Puzzle_ElevatorRoom.h"
#include "puzzles/escape/Puzzle_EscapeRoom.h"
#include "puzzles/escape/Puzzle_EscapeRoomDoor.h"
#include "puzzles/escape/Puzzle_EscapeRoomSing.h"
#include "puzzles/gate/Puzzle_ConnectionPart.h"
#include "puzzles/gate/Puzzle_Gate.h"
#include "puzzles/gate/Puzzle_KingCrab.h"
#include "puzzles/gate/Puzzle_Symbols.h"
#include "puzzles/guards/Puzzle_Jaguar.h"
#include "puzzles/guards/Puzzle_Snake.h"
#include "puzzles/herds/Apple_Puzzle.h"
#include "puzzles/herds/Beaver_Puzzle.h"
#include "puzzles/herds/Puzzle_Bison_Behaviour.h"
#include "puzzles/herds/Puzzle_SleepingBoars.h"
#include "puzzles/lights/LightLure.h"
#include "puzzles/melody/Puzzle_OwlSing.h"
#include "puzzles/moles/Puzzle_Mole.h"
#include "puzzles/power/Puzzle_ActivatePower.h"
#include "puzzles/power/Puzzle_EnergyRing.h"
#include "puzzles/power/Puzzle_PowerConnect.h"
#include "puzzles/races/Block_ArmadilloRun.h"
#include "puzzles/races/Puzzle_ArmadilloRace.h"
#include "puzzles/races/Puzzle_LobsterRace.h"
#include "puzzles/races/Puzzle_MonkeyRace.h"
#include "puzzles/rides/CartTrack.h"
#include "puzzles/rides/Lift_Controller.h"
#include "puzzles/rides/PumpkinPush_Controller.h"
#include "puzzles/rides/Puzzle_Turtle.h"
#include "puzzles/sloth/Puzzle_Sloth.h"
#include "puzzles/squirrels/Squirrel_Puzzle.h"
#include "puzzles/train/Puzzle_TrainMovement.h"
#include "puzzles/water/Puzzle_BeachDam.h"
#include "puzzles/water/Puzzle_WaterPump.h"
#include "puzzles/wool/AphidWoolTransport.h"
#include "puzzles/wool/Puzzle_AphidFirstEncounter.h"
#include "puzzles/wool/TubeComponent.h"
#include "puzzles/wool/TubeRoomController.h"
#include "puzzles/wool/WoolTube.h"

namespace brisal {

// The lists are resolved at compile time: a class that is renamed, or whose header is no longer
// included, stops the build here instead of failing at run time. Leaving a class out gives no such
// error, so a new component needs both its include above and its name in the call for its folder.
// A helper component needs its own entry beside the one it serves, as Puzzle_BridgeBuildActivator
// has, because nothing here derives one from the other. The names must match the declared classes
// letter for letter, which is why PumkingBoatController is spelled this way.
void RegisterPuzzlesTypes() {
    // puzzles/bridge
    engine::RegisterTypes<Puzzle_BridgeBuild, Puzzle_BridgeBuildActivator>();
    // puzzles/creatures
    engine::RegisterTypes<Puzzle_Piranhas, Puzzle_TransportBeetle, Puzzle_VinesWall, Puzzle_Whale,
                          Puzzle_Woodpecker, Puzzle_Woodpecker_Behaviour>();
    // puzzles/doors
    engine::RegisterTypes<Puzzle_WallDoor, WallDoorTwoWay, WallDoor_Activator>();
    // puzzles/ducks
    engine::RegisterTypes<Puzzle_Duck, Puzzle_CallDuck>();
    // puzzles/elevator
    engine::RegisterTypes<Puzzle_ElevatorRoom>();
    // puzzles/escape
    engine::RegisterTypes<Puzzle_EscapeRoom, Puzzle_EscapeRoomExit, Puzzle_EscapeRoomLighting,
                          Puzzle_EscapeRoomDoor, Puzzle_EscapeRoomDoorConnector, Puzzle_EscapeRoom_Controller,
                          Puzzle_EscapeRoomNoise, Puzzle_EscapeRoomSing>();
    // puzzles/gate
    engine::RegisterTypes<Puzzle_ConnectionPart, Puzzle_Gate, Puzzle_Symbols, Puzzle_KingCrab,
                          Puzzle_UnderWaterCrab>();
    // puzzles/guards
    engine::RegisterTypes<Puzzle_Jaguar, Puzzle_Snake, Puzzle_Snake_Generic>();
    // puzzles/herds
    engine::RegisterTypes<Apple_Puzzle, Beaver_Puzzle, Puzzle_Bison_Behaviour, Puzzle_Bison_Manager,
                          Puzzle_SleepingBoars>();
    // puzzles/lights
    engine::RegisterTypes<LightLure, Puzzle_LightPath, Puzzle_LightPathFix, Puzzle_LureMetalButterfly,
                          Puzzle_Darkness>();
    // puzzles/melody
    engine::RegisterTypes<SingingCreature, Puzzle_OwlSing, Puzzle_SingMoth, ActivateTrigger_Puzzle_OwlSing,
                          ActivateTrigger_Puzzle_SingMoth>();
    // puzzles/moles
    engine::RegisterTypes<Puzzle_Mole, Puzzle_Mole_Advanced>();
    // puzzles/power
    engine::RegisterTypes<Puzzle_ActivatePower, Puzzle_EnergyRing, Puzzle_PowerConnect>();
    // puzzles/races
    engine::RegisterTypes<Puzzle_ArmadilloRace, Puzzle_LobsterRace, Block_ArmadilloRun,
                          BlockTrigger_ArmadilloRun, Puzzle_MonkeyRace>();
    // puzzles/rides
    engine::RegisterTypes<CartTrack, ActivateCartTrigger, Lift_Controller, PumpkinPush_Controller,
                          PumkingBoatController, Puzzle_Turtle, TurtleJumpSpot, Puzzle_Turtle2,
                          Puzzle_Turtle3>();
    // puzzles/sloth
    engine::RegisterTypes<Puzzle_Sloth>();
    // puzzles/squirrels
    engine::RegisterTypes<Squirrel_Puzzle>();
    // puzzles/train
    engine::RegisterTypes<Puzzle_TrainMovement, Trigger_Puzzle_TrainMovement, Trigger_NextTrainStop>();
    // puzzles/water
    engine::RegisterTypes<Puzzle_BeachDam, Puzzle_PipeDrain, Puzzle_WaterRad, Puzzle_WaterPump>();
    // puzzles/wool
    engine::RegisterTypes<AphidWoolTransport, TubeComponent, TubeRoomController, WoolTube,
                          Puzzle_AphidFirstEncounter>();
}

} // namespace brisal
