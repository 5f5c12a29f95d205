/*
 * Handles a place where an item is taken or handed over. GoToLocation sends Reduze to the mark or
 * to his own position; OnTriggerAbility then does the exchange, with isDropLocation choosing the
 * direction. The hub holds the carried object between the two, so a drop place depends on what an
 * earlier pickup left there.
 */
#include "abilities/pickups/AbilityResult_PickUp_Component.h"

#include "abilities/pickups/PickupObjectDrop.h"
#include "abilities/registry/PickupDatabase.h"
#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/CharactersManager.h"
#include "characters/movement/PlayerMovementController.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"

#include <array>

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilityResult_PickUp_Component)

void AbilityResult_PickUp_Component::Reflect(engine::TypeBuilder<AbilityResult_PickUp_Component>& t) {
    ENGINE_FIELD(PickupOrDropLocation);
    ENGINE_FIELD(isDropLocation);
    ENGINE_FIELD(Pickupable);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
}

void AbilityResult_PickUp_Component::Start() {
    // The item's record is looked up once, by type, so a later change of Pickupable does not
    // update pickupInfo.
    if (PickupDatabase* table = PickupDatabase::Instance.Get())
        pickupInfo = table->OnReturnPickupInfo(Pickupable);
    else
        LogError("no pickup table; the place knows no item");
}

void AbilityResult_PickUp_Component::GoToLocation(engine::Component* _marker) {
    if (PickupOrDropLocation) {
        ResponderSteps::WalkTo(*this, PickupOrDropLocation.Get(), "PickupOrDropLocation", _marker);
        return;
    }
    // No mark: Reduze walks to where he stands, so the arrival answers at once.
    CharactersManager* hub = ResponderSteps::Hub(*this);
    engine::GameObject* reduze = hub ? hub->ReduzeBody() : nullptr;
    if (!reduze) {
        LogError("Reduze has no body object; Reduze is not sent");
        return;
    }
    // The walk still goes through WalkTo with the marker, so both cases take the same route to the
    // arrival.
    ResponderSteps::WalkTo(*this, reduze->transform()->position(), reduze->transform()->rotation(), _marker);
}

void AbilityResult_PickUp_Component::OnTriggerAbility() {
    CharactersManager* hub = ResponderSteps::Hub(*this);
    if (!hub)
        return;
    if (!isDropLocation) {
        // The busy state is optional: without a movement controller the pickup still reaches the
        // hub.
        if (PlayerMovementController* movement = ResponderSteps::Movement(*this))
            movement->OnBusyAnimating(8);
        hub->OnPickUpByObject(this);
        return;
    }

    engine::GameObject* carried = hub->CurrentPickedUpObject.Get();
    if (!carried)
        return; // nothing to hand over; the marker stays ready
    if (const PickupObjectDrop* item = carried->GetComponent<PickupObjectDrop>()) {
        // The order matters to receivers: the wanted type comes first, the carried one second.
        const std::array<E_PickUpable, 2> offer{Pickupable, item->thisPickupInfo.PickupType};
        BroadcastMessage("OnDropPickup", offer, engine::SendMessageOptions::RequireReceiver);
    } else {
        // Without its record the item's type is unknown; offering a guess could deliver the
        // wrong item, so nothing is offered.
        LogError("the carried object '{}' has no PickupObjectDrop; nothing is delivered", carried->name());
    }
    // Both branches end here, so an item without a record is used up too. The offer has to come
    // earlier because it reads the record from this object.
    engine::Destroy(carried);
    // Cleared before the hub is told, so OnDropObject no longer finds the destroyed item in this
    // reference.
    hub->CurrentPickedUpObject.Reset();
    hub->OnDropObject(this);
}

} // namespace brisal
