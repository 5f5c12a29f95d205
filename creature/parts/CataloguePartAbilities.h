#pragma once
// The part catalogue answers the PartAbilities front (characters/fronts/PartAbilities.h).

namespace brisal {

/// Registers the catalogue's PartAbilities (RegisterCreatureTypes calls it).
void RegisterCataloguePartAbilities();

} // namespace brisal
