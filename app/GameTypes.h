#pragma once
// The game's start-up in one place: the engine's component types and asset kinds, then each game
// folder's, from the bottom layer up. Every program calls it before it makes an engine: brisal's
// main, the tests' main, the benchmarks and the fuzz targets.

namespace brisal {

/// Calls every folder's registration function in order; calling it again changes nothing.
void RegisterGameTypes();

} // namespace brisal
