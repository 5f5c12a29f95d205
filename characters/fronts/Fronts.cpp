#include "characters/fronts/AbilityButtons.h"
#include "characters/fronts/AbilityIconSlot.h"
#include "characters/fronts/AbilityMarkers.h"
#include "characters/fronts/MagnetTrain.h"
#include "characters/fronts/Pickups.h"
#include "characters/fronts/RovuzaAnchors.h"
#include "characters/fronts/ScanFronts.h"

#include "engine/core/Reflection.h"

namespace brisal {

// Abstract: no factory and not named in scene data; the type records make the type tests and the
// reference fields work.
ENGINE_REGISTER_COMPONENT(AbilityIconSlot)
ENGINE_REGISTER_COMPONENT(MagnetTrain)
ENGINE_REGISTER_COMPONENT(ReduzeAbilityButton)
ENGINE_REGISTER_COMPONENT(RovuzaAbilityButton)
ENGINE_REGISTER_COMPONENT(ReduzeAbilityMarker)
ENGINE_REGISTER_COMPONENT(RovuzaAbilityMarker)
ENGINE_REGISTER_COMPONENT(RovuzaAnchors)
ENGINE_REGISTER_COMPONENT(ScanTarget)
ENGINE_REGISTER_COMPONENT(ScanWave)
ENGINE_REGISTER_COMPONENT(PickupSpot)
ENGINE_REGISTER_COMPONENT(CarriedPickup)

} // namespace brisal
