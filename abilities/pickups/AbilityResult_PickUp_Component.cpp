#include "abilities/pickups/AbilityResult_PickUp_Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilityResult_PickUp_Component)

void AbilityResult_PickUp_Component::Reflect(engine::TypeBuilder<AbilityResult_PickUp_Component>& t) {
    ENGINE_FIELD(PickupOrDropLocation);
    ENGINE_FIELD(isDropLocation);
    ENGINE_FIELD(Pickupable);
}

} // namespace brisal
