#pragma once
// A pickup source or drop place answering Reduze's pick-up ability. So far the fields the characters
// hub reads; walking Reduze there and the drop message come with the responders.

#include "abilities/registry/PickupInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AbilityResult_PickUp_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityResult_PickUp_Component, engine::Behaviour)
public:
    /// Where Reduze stands to pick up or drop; empty: where he is.
    engine::Ref<engine::GameObject> PickupOrDropLocation;
    /// A drop place (true) or a pickup source (false).
    bool isDropLocation = false;
    /// What the source gives or the drop place wants.
    E_PickUpable Pickupable = E_PickUpable::WoolRed;
    /// The record of Pickupable.
    PickupInfo pickupInfo;

    static void Reflect(engine::TypeBuilder<AbilityResult_PickUp_Component>& t);
};

} // namespace brisal
