#include "abilities/pickups/PickupObjectDrop.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(PickupObjectDrop)

void PickupObjectDrop::Reflect(engine::TypeBuilder<PickupObjectDrop>&) {}

void PickupObjectDrop::OnAddInfo(PickupInfo _info) {
    thisPickupInfo = std::move(_info);
}

void PickupObjectDrop::OnPickUp() {
    isPickedUp = true;
    t = 0.0f;
}

void PickupObjectDrop::OnDrop() {
    gameObject()->SetActive(true);
    const CharactersManager* hub = CharactersManager::Instance.Get();
    if (hub && hub->ReduzeLocation && hub->ReduzeLocation->Front)
        transform()->SetPosition(hub->ReduzeLocation->Front->transform()->position());
    transform()->SetLocalScale(engine::Vector3{0.0f});
    engine::Destroy(gameObject(), 5.0f);
    isDropped = true;
    t = 0.0f;
}

} // namespace brisal
