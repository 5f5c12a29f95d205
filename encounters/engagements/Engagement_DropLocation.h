#pragma once
// A creature task's drop place: it wants one item and is delivered once that item is dropped here,
// saved under its own key. Delivered, it shows its feedback and its collider is gone, so Reduze is
// offered nothing more here; a later load shows the same at the first frame. A wrong item is
// consumed by the sender and changes nothing here.

#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <array>

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Engagement_DropLocation : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_DropLocation, engine::Behaviour)
public:
    /// Removed on delivery: the place's marker can no longer be found.
    engine::Ref<engine::Collider> ThisCollider;
    /// Hidden until delivered.
    engine::Ref<engine::GameObject> Feedback;
    /// Delivered (saved).
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Engagement_DropLocation>& t);

    /// [0] the type the place wants, [1] the type Reduze brought: on a match the place is delivered
    /// and saves it.
    void OnDropPickup(std::array<E_PickUpable, 2> _pickups);

protected:
    void Start() override;

private:
    void Complete();
};

} // namespace brisal
