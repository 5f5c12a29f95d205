#pragma once
// A pickup source or a drop place. At a source Reduze picks up a copy of the item; at a drop place
// the carried item is offered ("OnDropPickup" with the wanted and the carried type) and then
// destroyed, whatever the receiver makes of it.

#include "characters/fronts/Pickups.h"
#include "core/common/E_ReduzeAbility.h"
#include "core/common/PickupInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

// isDropLocation, Pickupable and pickupInfo are the place's (PickupSpot).
class AbilityResult_PickUp_Component : public PickupSpot {
    ENGINE_COMPONENT(AbilityResult_PickUp_Component, PickupSpot)
public:
    /// Where Reduze stands; when empty he answers where he is.
    engine::Ref<engine::GameObject> PickupOrDropLocation;

    static void Reflect(engine::TypeBuilder<AbilityResult_PickUp_Component>& t);

    void GoToLocation(engine::Component* _marker);
    /// Reduze is there: picks up, or hands over what he carries.
    void OnTriggerAbility();

protected:
    void Start() override;
};

} // namespace brisal
