#pragma once
// The game's whole-process state (its stores, their saving flags, the log list, the platform log-in,
// the persistent root's flag), put back with the engine's own through Engine::ResetProcessState.

namespace brisal {

/// Puts the game's process-wide state back as a fresh start finds it; the stores' writers first,
/// as they may still raise the saving flags.
void ResetGameProcessState();

/// Has Engine::ResetProcessState call ResetGameProcessState; from RegisterCoreTypes.
void AddGameProcessReset();

} // namespace brisal
