/*
 * Drives a block of three positions from a fixed table of moves. An activator forwards the marker
 * that fired to OnActivateObject, which finds its row, sets the animator's integer and switches
 * the four spheres for the next push. The position is not stored in a field: it shows only in the
 * animator and in which markers are findable.
 */
#include "abilities/push/PushableBlock3Time_Component.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/CharactersManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/physics/SphereCollider.h"

#include <array>

namespace brisal {

ENGINE_REGISTER_COMPONENT(PushableBlock3Time_Component)
ENGINE_REGISTER_COMPONENT(PushaBleBlockActivator3Time)

namespace {

/// What a push from one side does: the new position and which sides can push next.
struct Move {
    // The value for the animator's "Push", which is the target position and not a step to add.
    int push;
    bool t1, t2, t3, t4;
};

// By the marker that fired, Trigger1 to Trigger4. From 0 the block goes to 1 (by Trigger4 at the
// start, by Trigger1 once it came back), where Trigger2 pushes it on to 2 and Trigger3 back to 0;
// from 2 Trigger4 brings it back to 1.
constexpr std::array<Move, 4> kMoves{{
    {1, false, true, true, false},
    {2, false, false, false, true},
    {0, true, false, false, false},
    {1, false, true, true, false},
}};

// Works on the marker's sphere and leaves the marker object active. An unset marker, or one
// without a sphere, is skipped.
void Switch(const engine::Ref<ReduzeAbility_Object>& marker, bool findable) {
    if (!marker)
        return;
    if (auto* sphere = marker->GetComponent<engine::SphereCollider>())
        sphere->SetEnabled(findable);
}

} // namespace

void PushableBlock3Time_Component::Reflect(engine::TypeBuilder<PushableBlock3Time_Component>& t) {
    ENGINE_FIELD(Trigger1);
    ENGINE_FIELD(Trigger2);
    ENGINE_FIELD(Trigger3);
    ENGINE_FIELD(Trigger4);
    ENGINE_FIELD(MyAnimator);
    ENGINE_HANDLER(OnActivateObject);
}

void PushableBlock3Time_Component::Start() {
    if (!Trigger1 || !Trigger2 || !Trigger3 || !Trigger4)
        LogError("fields 'Trigger1' to 'Trigger4' are not all set; the block misses a side");
    if (!MyAnimator)
        LogError("field 'MyAnimator' is not set; the block does not move");
    // Matches position 0 at the start, where only Trigger4 may push. Trigger1 takes over that role
    // once Trigger3 has brought the block back to 0.
    SetFindable(false, false, false, true);
}

void PushableBlock3Time_Component::SetFindable(bool t1, bool t2, bool t3, bool t4) {
    Switch(Trigger1, t1);
    Switch(Trigger2, t2);
    Switch(Trigger3, t3);
    Switch(Trigger4, t4);
}

void PushableBlock3Time_Component::OnActivateObject(engine::Component* _marker) {
    // Without this check a null marker would equal an unset trigger in the comparison below and
    // move the block.
    if (!_marker)
        return;
    // The order must follow the rows of kMoves, since the index found here picks the row.
    const std::array<const ReduzeAbility_Object*, 4> sides{Trigger1.Get(), Trigger2.Get(), Trigger3.Get(),
                                                           Trigger4.Get()};
    for (size_t i = 0; i < sides.size(); ++i) {
        if (sides[i] != _marker)
            continue;
        // The row depends on the marker alone, not on the present position. From 1, Trigger2 has
        // index 1, so "Push" becomes 2 and only Trigger4 stays findable; Trigger4 then has index
        // 3, which gives 1 and opens Trigger2 and Trigger3.
        const Move& move = kMoves[i];
        if (MyAnimator)
            MyAnimator->SetInteger("Push", move.push);
        LogInfo("{}", move.push);
        // The spheres switch at once, without waiting for the animation, and they do so even when
        // no animator is set.
        SetFindable(move.t1, move.t2, move.t3, move.t4);
        return;
    }
}

void PushaBleBlockActivator3Time::Reflect(engine::TypeBuilder<PushaBleBlockActivator3Time>& t) {
    ENGINE_FIELD(PushableBlockScript);
    ENGINE_FIELD(GoToLocationGameObject);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
}

void PushaBleBlockActivator3Time::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, GoToLocationGameObject.Get(), "GoToLocationGameObject", _marker);
}

void PushaBleBlockActivator3Time::OnTriggerAbility() {
    if (CharactersManager* hub = ResponderSteps::Hub(*this))
        hub->OnPushByObject();
}

void PushaBleBlockActivator3Time::OnActivateAbility(engine::Component* _marker) {
    if (!PushableBlockScript) {
        LogError("field 'PushableBlockScript' is not set; the push moves nothing");
        return;
    }
    // The block tells the sides apart by comparing this pointer, so the marker must be one of its
    // four triggers for the push to count.
    PushableBlockScript->OnActivateObject(_marker);
}

} // namespace brisal
