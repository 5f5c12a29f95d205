#include "core/flow/ReduzeBuild.h"

#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"
#include "creature/assembly/CreatureController.h"

#include "engine/core/GameObject.h"

namespace brisal {

bool ReduzeIsBeingBuilt() {
    ReduzeLocations* reduze = hub::ReduzeLocation();
    if (!reduze)
        return false;
    auto* creature = reduze->GetComponent<CreatureController>();
    return creature && creature->CreatingReduze;
}

} // namespace brisal
