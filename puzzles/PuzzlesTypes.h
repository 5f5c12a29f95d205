#pragma once
// What puzzles/ makes known at start-up, in one list: nothing in the folder registers itself. The
// program calls the folders' functions in order, engine first (app/GameTypes.cpp), before it makes
// an engine.

namespace brisal {

/// Registers its component types; calling it again changes nothing.
void RegisterPuzzlesTypes();

} // namespace brisal
