#pragma once
// The item Reduze carries: a copy of a pickup's template under the characters hub. So far its record
// and the three calls of the hub; the shrinking and falling come with the responders.

#include "abilities/registry/PickupInfo.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class PickupObjectDrop : public engine::Behaviour {
    ENGINE_COMPONENT(PickupObjectDrop, engine::Behaviour)
public:
    PickupInfo thisPickupInfo;
    bool isDropped = false;
    bool isPickedUp = false;
    float t = 0.0f;

    static void Reflect(engine::TypeBuilder<PickupObjectDrop>& t);

    /// Keeps a copy of the carried item's record.
    void OnAddInfo(PickupInfo _info);
    /// The item goes into Reduze's hands.
    void OnPickUp();
    /// The item is let go in the open at Reduze's front and gone 5 s later.
    void OnDrop();
};

} // namespace brisal
