#include "core/flow/ReduzeBuild.h"

#include "characters/hub/Hub.h"

#include "engine/core/GameObject.h"

namespace brisal {

bool ReduzeIsBeingBuilt() {
    return hub::ReduzeIsBeingBuilt();
}

} // namespace brisal
