#pragma once
// The fabric catalogue answers the FabricLooks front (core/fronts/FabricLooks.h).

namespace brisal {

/// Registers the catalogue's FabricLooks (RegisterCreatureTypes calls it).
void RegisterCatalogueFabricLooks();

} // namespace brisal
