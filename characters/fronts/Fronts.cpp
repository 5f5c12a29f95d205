#include "characters/fronts/AbilityButtons.h"
#include "characters/fronts/AbilityIconSlot.h"
#include "characters/fronts/AbilityMarkers.h"
#include "characters/fronts/Fabrics.h"
#include "characters/fronts/MachineScreens.h"
#include "characters/fronts/Machines.h"
#include "characters/fronts/MagnetTrain.h"
#include "characters/fronts/Pickups.h"
#include "characters/fronts/ReduzeCreature.h"
#include "characters/fronts/RewardPopups.h"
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
ENGINE_REGISTER_COMPONENT(ReduzeLimb)
ENGINE_REGISTER_COMPONENT(ReduzeCreature)
ENGINE_REGISTER_COMPONENT(FabricDefinition)
ENGINE_REGISTER_COMPONENT(RewardPopups)
ENGINE_REGISTER_COMPONENT(MachineStand)
ENGINE_REGISTER_COMPONENT(KnittingStand)
ENGINE_REGISTER_COMPONENT(BluePrintPuzzle)
ENGINE_REGISTER_COMPONENT(BluePrintStand)
ENGINE_REGISTER_COMPONENT(MemoryStand)
ENGINE_REGISTER_COMPONENT(MoonMemoryStand)
ENGINE_REGISTER_COMPONENT(MagnetStop)
ENGINE_REGISTER_COMPONENT(MagnetStand)
ENGINE_REGISTER_COMPONENT(KnittingScreen)
ENGINE_REGISTER_COMPONENT(BlueprintCard)
ENGINE_REGISTER_COMPONENT(AbilityCard)
ENGINE_REGISTER_COMPONENT(BluePrintScreen)
ENGINE_REGISTER_COMPONENT(MagnetScreen)

} // namespace brisal
