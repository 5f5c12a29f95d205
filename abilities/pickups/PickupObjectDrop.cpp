/*
 * Animates a carried item's scale in two directions with one timer. OnPickUp and OnDrop set a flag
 * and restart t; Update advances t and shrinks or grows the item by the eased value. Both
 * directions use the size that Start records.
 */
#include "abilities/pickups/PickupObjectDrop.h"

#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(PickupObjectDrop)

namespace {
constexpr float kDroppedLifetime = 5.0f;
} // namespace

void PickupObjectDrop::Reflect(engine::TypeBuilder<PickupObjectDrop>& t) {
    ENGINE_FIELD(fallSpeed);
    ENGINE_FIELD(duration);
    ENGINE_HANDLER(OnPickUp);
    ENGINE_HANDLER(OnDrop);
}

void PickupObjectDrop::Start() {
    size = transform()->localScale();
}

void PickupObjectDrop::OnAddInfo(const PickupInfo& _info) {
    thisPickupInfo = _info;
}

void PickupObjectDrop::OnPickUp() {
    isPickedUp = true;
    t = 0.0f;
}

void PickupObjectDrop::OnDrop() {
    // A finished shrink leaves the object inactive, and Update cannot run the growth until it is
    // active again.
    gameObject()->SetActive(true);
    ReduzeLocations* anchors = hub::ReduzeLocation();
    if (anchors && anchors->Front)
        transform()->SetPosition(anchors->Front->transform()->position());
    else
        LogError("Reduze's 'Front' is not set; the item drops where it is");
    transform()->SetLocalScale(engine::Vector3(0.0f));
    LogInfo("dropped in the open");
    engine::Destroy(gameObject(), kDroppedLifetime);
    isDropped = true;
    t = 0.0f;
}

void PickupObjectDrop::Update() {
    if (!isDropped && !isPickedUp)
        return;
    const float dt = engine::Time::deltaTime();
    t += dt / duration;
    // t runs past 1, so the curve input is capped: with duration 0.35 and dt 0.02, frame 18
    // reaches about 1.03.
    const float eased = thisCurve.Evaluate(std::min(t, 1.0f));
    engine::Transform* self = transform();
    // Tested first because OnDrop leaves isPickedUp as it is; a drop during the shrink therefore
    // grows the item.
    if (isDropped) {
        self->SetLocalScale(engine::VectorMath::Lerp(engine::Vector3(0.0f), size, eased));
        self->SetPosition(self->position() - engine::Vector3(0.0f, fallSpeed * dt, 0.0f));
        return;
    }
    self->SetLocalScale(engine::VectorMath::Lerp(size, engine::Vector3(0.0f), eased));
    // Clearing the flag ends the shrink, so a later activation does not resume it.
    if (t >= 1.0f) {
        isPickedUp = false;
        gameObject()->SetActive(false);
        self->SetLocalPosition(engine::Vector3(0.0f));
    }
}

} // namespace brisal
