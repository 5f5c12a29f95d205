#pragma once
// The carried copy of a pickup. Picked up, it shrinks away and waits hidden under the hub; dropped
// in the open, it reappears at Reduze's front, grows back while it falls, and is gone 5 s later.

#include "characters/fronts/Pickups.h"
#include "core/common/PickupInfo.h"
#include "engine/core/Component.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class PickupObjectDrop : public CarriedPickup {
    ENGINE_COMPONENT(PickupObjectDrop, CarriedPickup)
public:
    // thisPickupInfo is the carried item's (CarriedPickup).
    bool isDropped = false;
    bool isPickedUp = false;
    /// Units per second of the fall after a drop.
    float fallSpeed = 2.0f;
    engine::AnimationCurve thisCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    /// Progress of the shrink or the growth, 0 to 1 over `duration`.
    float t = 0.0f;
    float duration = 0.35f;
    /// The item's own local scale, taken at the first frame.
    engine::Vector3 size{1.0f, 1.0f, 1.0f};

    static void Reflect(engine::TypeBuilder<PickupObjectDrop>& t);

    void OnAddInfo(const PickupInfo& _info) override;
    /// The item shrinks away and is hidden.
    void OnPickUp() override;
    /// The item shows again at Reduze's front, falls, and is destroyed 5 s later.
    void OnDrop() override;

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
