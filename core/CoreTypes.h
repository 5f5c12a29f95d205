#pragma once
// What core/ makes known at start-up, in one list: nothing in the folder registers itself. The
// program calls the folders' functions in order, engine first (app/GameTypes.cpp), before it makes
// an engine.

namespace brisal {

/// Registers its component types, the asset kinds it reads (localisation tables, narrations) and
/// the reset of its whole-process state; calling it again changes nothing.
void RegisterCoreTypes();

} // namespace brisal
