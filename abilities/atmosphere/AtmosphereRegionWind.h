#pragma once
// The atmosphere takes the wind a region load sets (core/fronts/RegionWind.h).

namespace brisal {

/// Registers the atmosphere's RegionWind (RegisterAbilitiesTypes calls it).
void RegisterAtmosphereRegionWind();

} // namespace brisal
