/*
 * Turns a matching drop into a saved, finished state and rebuilds that state when the scene
 * starts. Both routes end in Complete, and isComplete decides here only whether a delivery is
 * logged as the first.
 */
#include "encounters/engagements/Engagement_DropLocation.h"

#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Engagement_DropLocation)

void Engagement_DropLocation::Reflect(engine::TypeBuilder<Engagement_DropLocation>& t) {
    ENGINE_FIELD(ThisCollider);
    ENGINE_FIELD(Feedback);
    ENGINE_HANDLER(OnDropPickup);
}

void Engagement_DropLocation::Start() {
    PuzzleSteps::Show(Feedback.Get(), false);
    if (PuzzleSteps::Load(*this)) {
        isComplete = true;
        LogInfo("loaded delivered");
        Complete();
    }
}

void Engagement_DropLocation::OnDropPickup(std::array<E_PickUpable, 2> _pickups) {
    if (_pickups[0] != _pickups[1])
        return;
    const bool first = !isComplete;
    isComplete = true;
    PuzzleSteps::Save(*this, true);
    if (first)
        LogInfo("delivered {}", engine::EnumName(_pickups[1]));
    Complete();
}

void Engagement_DropLocation::Complete() {
    PuzzleSteps::Show(Feedback.Get(), true);
    // The reference is cleared along with the collider, so a second matching drop shows the
    // feedback again and skips this block.
    if (ThisCollider) {
        engine::Destroy(ThisCollider.Get());
        ThisCollider.Reset();
    }
}

} // namespace brisal
