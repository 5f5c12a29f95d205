#pragma once
// A creature challenge's drop place: it wants one item and is complete once that item is delivered,
// saved under its own key. So far its answer to a delivery; finishing the challenge itself comes
// with the engagements.

#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"

#include <array>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Engagement_DropLocation : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_DropLocation, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Engagement_DropLocation>& t);

    /// [0] the type the place wants, [1] the type Reduze brought: on a match the place is complete
    /// and saves it.
    void OnDropPickup(std::array<E_PickUpable, 2> _pickups);

    bool IsComplete() const { return complete_; }

private:
    bool complete_ = false;
};

} // namespace brisal
