#pragma once
// The platform's own start-up: its component types, creatable by name from scene data, and the
// asset kinds it reads from data/assets. The program calls it first, before its own folders'
// registration functions and before it makes an engine.

namespace engine {

/// Registers every component type and asset kind of engine/; calling it again changes nothing.
void RegisterEngineTypes();

} // namespace engine
