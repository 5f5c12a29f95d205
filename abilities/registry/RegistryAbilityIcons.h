#pragma once
// The ability registry answers the AbilityIcons front (characters/fronts/AbilityIcons.h).

namespace brisal {

/// Registers the registry's AbilityIcons (RegisterAbilitiesTypes calls it).
void RegisterRegistryAbilityIcons();

} // namespace brisal
