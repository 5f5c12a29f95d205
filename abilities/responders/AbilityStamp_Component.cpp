/*
 * Two independent answers to a stamp marker. One looks up its rigid body in Start and pushes it
 * when the marker fires; the other spends the marker, triggers an animation and switches on a scan
 * target.
 */
#include "abilities/responders/AbilityStamp_Component.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/ResponderSteps.h"
#include "abilities/scan/ScanableObject.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilityStamp_Component)
ENGINE_REGISTER_COMPONENT(AbilityStamp_AnimateAndScan_Component)

void AbilityStamp_Component::Reflect(engine::TypeBuilder<AbilityStamp_Component>& t) {
    ENGINE_HANDLER(OnActivateAbility);
}

void AbilityStamp_Component::Start() {
    rb = GetComponent<engine::Rigidbody>();
    if (!rb)
        LogError("no Rigidbody on the object; the stamp kicks nothing");
}

void AbilityStamp_Component::OnActivateAbility(engine::Component* _marker) {
    source = _marker;
    // The force follows the object's own tilt: a body lying on its side is pushed sideways, not up
    // in the world.
    if (rb)
        rb->AddForce(transform()->up() * 200.0f);
}

void AbilityStamp_AnimateAndScan_Component::Reflect(engine::TypeBuilder<AbilityStamp_AnimateAndScan_Component>& t) {
    ENGINE_FIELD(MyAnimator);
    ENGINE_FIELD(ScanableObject).Required();
    ENGINE_HANDLER(OnActivateAbility);
}

void AbilityStamp_AnimateAndScan_Component::OnActivateAbility(ReduzeAbility_Object* _marker) {
    if (_marker)
        _marker->IsReady = false;
    if (MyAnimator)
        MyAnimator->SetTrigger("Activate");
    // This enables the target component itself; its Scanable flag is left as it was.
    ResponderSteps::SetScanTarget(ScanableObject.Get(), true);
}

} // namespace brisal
