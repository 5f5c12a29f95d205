/*
 * Keeps a button's animator off between its opening pose and the press. Start schedules LateStart
 * to switch it off, and OnActivateAbility switches it on again.
 */
#include "abilities/buttons/StampButton.h"

#include "abilities/markers/ReduzeAbility_Object.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(StampButton)

void StampButton::Reflect(engine::TypeBuilder<StampButton>& t) {
    ENGINE_FIELD(StampAnimation);
    ENGINE_HANDLER(LateStart);
    ENGINE_HANDLER(OnActivateAbility);
}

void StampButton::Start() {
    Invoke("LateStart", 1.0f);
}

void StampButton::LateStart() {
    if (StampAnimation)
        StampAnimation->SetEnabled(false);
}

void StampButton::OnActivateAbility(ReduzeAbility_Object*) {
    if (!StampAnimation) {
        LogError("field 'StampAnimation' is not set; the press is not shown");
        return;
    }
    // Enabled before the trigger is set, because LateStart has left the animator switched off.
    StampAnimation->SetEnabled(true);
    StampAnimation->SetTrigger("Stamp");
}

} // namespace brisal
