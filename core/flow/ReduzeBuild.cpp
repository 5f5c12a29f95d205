#include "core/flow/ReduzeBuild.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "creature/assembly/CreatureController.h"

namespace brisal {

bool ReduzeIsBeingBuilt() {
    CharactersManager* hub = CharactersManager::Instance.Get();
    if (!hub || !hub->ReduzeLocation)
        return false;
    auto* creature = hub->ReduzeLocation->GetComponent<CreatureController>();
    return creature && creature->CreatingReduze;
}

} // namespace brisal
