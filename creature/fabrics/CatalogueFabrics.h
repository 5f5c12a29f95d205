#pragma once
// The fabric catalogue answers the FabricCatalogue front (characters/fronts/Fabrics.h).

namespace brisal {

/// Registers the catalogue's FabricCatalogue (RegisterCreatureTypes calls it).
void RegisterCatalogueFabrics();

} // namespace brisal
