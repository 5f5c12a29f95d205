#pragma once
// The pick-up places and the carried copy as the hub's pick-up and drop sequences use them. Both
// live with the abilities above this folder: the places derive from PickupSpot, which the hub's
// calls take, and the carried copy derives from CarriedPickup; the hub makes the copy's component
// by its registered type name, so it includes nothing above.

#include "core/common/E_ReduzeAbility.h"
#include "core/common/PickupInfo.h"
#include "engine/core/Component.h"

namespace brisal {

class PickupSpot : public engine::Behaviour {
    ENGINE_COMPONENT(PickupSpot, engine::Behaviour)
public:
    /// A drop place rather than a source.
    bool isDropLocation = false;
    /// The item given (source) or wanted (drop place).
    E_PickUpable Pickupable = E_PickUpable::WoolRed;
    /// The item's record, taken from the pickup table at the first frame.
    PickupInfo pickupInfo;

protected:
    // Only the places' own component is made: this type names no component in the data.
    PickupSpot() = default;
};

class CarriedPickup : public engine::Behaviour {
    ENGINE_COMPONENT(CarriedPickup, engine::Behaviour)
public:
    /// The registered type the hub adds to the copy of a picked-up item.
    static constexpr const char* kTypeName = "PickupObjectDrop";

    /// The carried item's record, shown by the HUD's pickup icon.
    PickupInfo thisPickupInfo;

    virtual void OnAddInfo(const PickupInfo& _info) = 0;
    /// The item shrinks away and is hidden.
    virtual void OnPickUp() = 0;
    /// The item shows again at Reduze's front, falls, and is destroyed later.
    virtual void OnDrop() = 0;
};

} // namespace brisal
