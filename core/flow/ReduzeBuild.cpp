/*
 * Passes the question on to the characters front, whose default answers false.
 */
#include "core/flow/ReduzeBuild.h"

#include "core/fronts/HubFront.h"

#include "engine/core/GameObject.h"

namespace brisal {

bool ReduzeIsBeingBuilt() {
    return Hub().ReduzeIsBeingBuilt();
}

} // namespace brisal
