#include "puzzles/PuzzlesTypes.h"

#include "engine/core/TypeInfo.h"
#include "puzzles/escape/Puzzle_EscapeRoom.h"
#include "puzzles/escape/Puzzle_EscapeRoomDoor.h"
#include "puzzles/escape/Puzzle_EscapeRoomSing.h"
#include "puzzles/gate/Puzzle_ConnectionPart.h"
#include "puzzles/lights/LightLure.h"
#include "puzzles/melody/Puzzle_OwlSing.h"
#include "puzzles/moles/Puzzle_Mole.h"
#include "puzzles/power/Puzzle_PowerConnect.h"
#include "puzzles/races/Puzzle_LobsterRace.h"
#include "puzzles/rides/CartTrack.h"
#include "puzzles/rides/Lift_Controller.h"
#include "puzzles/rides/PumpkinPush_Controller.h"
#include "puzzles/rides/Puzzle_Turtle.h"
#include "puzzles/sloth/Puzzle_Sloth.h"
#include "puzzles/squirrels/Squirrel_Puzzle.h"
#include "puzzles/train/Puzzle_TrainMovement.h"
#include "puzzles/water/Puzzle_WaterPump.h"
#include "puzzles/wool/AphidWoolTransport.h"

namespace brisal {

void RegisterPuzzlesTypes() {
    // puzzles/escape
    engine::RegisterTypes<Puzzle_EscapeRoom, Puzzle_EscapeRoomExit, Puzzle_EscapeRoomLighting,
                          Puzzle_EscapeRoomDoor, Puzzle_EscapeRoomDoorConnector, Puzzle_EscapeRoom_Controller,
                          Puzzle_EscapeRoomNoise, Puzzle_EscapeRoomSing>();
    // puzzles/gate
    engine::RegisterTypes<Puzzle_ConnectionPart>();
    // puzzles/lights
    engine::RegisterTypes<LightLure, Puzzle_LightPath, Puzzle_LightPathFix, Puzzle_LureMetalButterfly,
                          Puzzle_Darkness>();
    // puzzles/melody
    engine::RegisterTypes<SingingCreature, Puzzle_OwlSing, Puzzle_SingMoth, ActivateTrigger_Puzzle_OwlSing,
                          ActivateTrigger_Puzzle_SingMoth>();
    // puzzles/moles
    engine::RegisterTypes<Puzzle_Mole, Puzzle_Mole_Advanced>();
    // puzzles/power
    engine::RegisterTypes<Puzzle_PowerConnect>();
    // puzzles/races
    engine::RegisterTypes<Puzzle_LobsterRace>();
    // puzzles/rides
    engine::RegisterTypes<CartTrack, ActivateCartTrigger, Lift_Controller, PumpkinPush_Controller,
                          PumkingBoatController, Puzzle_Turtle, TurtleJumpSpot, Puzzle_Turtle2,
                          Puzzle_Turtle3>();
    // puzzles/sloth
    engine::RegisterTypes<Puzzle_Sloth>();
    // puzzles/squirrels
    engine::RegisterTypes<Squirrel_Puzzle>();
    // puzzles/train
    engine::RegisterTypes<Puzzle_TrainMovement>();
    // puzzles/water
    engine::RegisterTypes<Puzzle_WaterPump>();
    // puzzles/wool
    engine::RegisterTypes<AphidWoolTransport>();
}

} // namespace brisal
