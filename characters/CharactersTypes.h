#pragma once
// What characters/ makes known at start-up, in one list: nothing in the folder registers itself. The
// program calls the folders' functions in order, engine first (app/GameTypes.cpp), before it makes
// an engine.

namespace brisal {

/// Registers its component types and the hub's engine module (a game module of the engine's
/// module order); calling it again changes nothing.
void RegisterCharactersTypes();

} // namespace brisal
