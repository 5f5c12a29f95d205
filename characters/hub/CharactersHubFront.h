#pragma once
// The characters answer the game flow, the menus and the options through the core's HubFront.

namespace brisal {

/// Registers the characters' HubFront (once per program; RegisterCharactersTypes calls it).
void RegisterCharactersHubFront();

} // namespace brisal
