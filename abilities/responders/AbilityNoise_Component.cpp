/*
 * Both responders take a marker along the same path: walk to the spot, play the action that fits
 * the marker's ability, then set the marker not ready and switch the scan target on until the
 * deactivation handler turns it off. The activation handlers, sung or not, share Spend for that
 * step. The second responder adds a lure: its plain activation starts a timer, and Update eases
 * the object towards one of two points, depending on whether that timer still runs.
 */
#include "abilities/responders/AbilityNoise_Component.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/ResponderSteps.h"
#include "abilities/scan/ScanableObject.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilityNoise_Component)
ENGINE_REGISTER_COMPONENT(AbilityResult_LureToReduze_Component)

namespace {

/// The marker fired: it stays spent and the scan target comes on.
void Spend(ReduzeAbility_Object* marker, brisal::ScanableObject* target) {
    // The marker may be null; the scan target is switched on either way.
    if (marker)
        marker->IsReady = false;
    ResponderSteps::SetScanTarget(target, true);
}

} // namespace

void AbilityNoise_Component::Reflect(engine::TypeBuilder<AbilityNoise_Component>& t) {
    ENGINE_FIELD(ScanableObject);
    ENGINE_FIELD(GoToLocationGameObject);
    ENGINE_FIELD(ObjectThatsLured);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnActivateAbilitySing1);
    ENGINE_HANDLER(OnActivateAbilitySing2);
    ENGINE_HANDLER(OnActivateAbilitySing3);
    ENGINE_HANDLER(OnDeactivateAbility);
}

void AbilityNoise_Component::Start() {
    // The target starts switched off, so that a firing is what makes it scannable.
    ResponderSteps::SetScanTarget(ScanableObject.Get(), false);
}

void AbilityNoise_Component::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, GoToLocationGameObject.Get(), "GoToLocationGameObject", _marker);
}

void AbilityNoise_Component::OnTriggerAbility(ReduzeAbility_Object* _marker) {
    ResponderSteps::PlayByMarkerAbility(*this, _marker);
}

void AbilityNoise_Component::OnActivateAbility(ReduzeAbility_Object* _marker) {
    Spend(_marker, ScanableObject.Get());
}

// The sing variants are registered as handlers of their own, so a marker can be bound to any of
// them; in this class they give the same result as OnActivateAbility.
void AbilityNoise_Component::OnActivateAbilitySing1(ReduzeAbility_Object* _marker) {
    Spend(_marker, ScanableObject.Get());
}

void AbilityNoise_Component::OnActivateAbilitySing2(ReduzeAbility_Object* _marker) {
    Spend(_marker, ScanableObject.Get());
}

void AbilityNoise_Component::OnActivateAbilitySing3(ReduzeAbility_Object* _marker) {
    Spend(_marker, ScanableObject.Get());
}

void AbilityNoise_Component::OnDeactivateAbility() {
    ResponderSteps::SetScanTarget(ScanableObject.Get(), false);
}

void AbilityResult_LureToReduze_Component::Reflect(engine::TypeBuilder<AbilityResult_LureToReduze_Component>& t) {
    ENGINE_FIELD(ScanableObject);
    ENGINE_FIELD(GoToLocationGameObject);
    ENGINE_FIELD(ObjectThatsLured);
    ENGINE_FIELD(ObjectsStartPosition);
    ENGINE_FIELD(ObjectsGotoPosition);
    ENGINE_FIELD(isLured);
    ENGINE_FIELD(MaxLureDuration);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnActivateAbilitySing1);
    ENGINE_HANDLER(OnActivateAbilitySing2);
    ENGINE_HANDLER(OnActivateAbilitySing3);
    ENGINE_HANDLER(OnDeactivateAbility);
}

void AbilityResult_LureToReduze_Component::Start() {
    ResponderSteps::SetScanTarget(ScanableObject.Get(), false);
    if (!ObjectThatsLured || !ObjectsStartPosition || !ObjectsGotoPosition)
        LogError("fields 'ObjectThatsLured', 'ObjectsStartPosition' and 'ObjectsGotoPosition' must all be set; "
                 "nothing is lured");
}

void AbilityResult_LureToReduze_Component::Update() {
    // isLured can also be set in the scene; the lure then begins with the first update and runs
    // its full duration.
    if (isLured) {
        currentLureDuration += engine::Time::deltaTime();
        if (currentLureDuration > MaxLureDuration) {
            currentLureDuration = 0.0f;
            isLured = false;
        }
    }
    // Chosen anew each frame, so when the lure expires the object turns back at once from wherever
    // it has got to.
    engine::Transform* target = isLured ? ObjectsGotoPosition.Get() : ObjectsStartPosition.Get();
    if (!target || !ObjectThatsLured)
        return;
    engine::Transform* lured = ObjectThatsLured->transform();
    const engine::Vector3 offset = target->position() - lured->position();
    // This compares the squared distance, so 1e-10 stands for 0.00001 units. Easing alone keeps
    // closing in on the target, and without this check the position would go on being written
    // while nothing visibly moves.
    if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z < 1e-10f)
        return; // at rest: the transform is left alone
    // Each second covers roughly a quarter of the remaining way. A lure of 2 s therefore closes
    // about 45% of the gap: an object 10 units away comes some 4.5 units closer before it turns
    // back.
    lured->SetPosition(
        engine::VectorMath::Lerp(lured->position(), target->position(), engine::Time::deltaTime() * 0.3f));
}

void AbilityResult_LureToReduze_Component::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, GoToLocationGameObject.Get(), "GoToLocationGameObject", _marker);
}

void AbilityResult_LureToReduze_Component::OnTriggerAbility(ReduzeAbility_Object* _marker) {
    ResponderSteps::PlayByMarkerAbility(*this, _marker);
}

void AbilityResult_LureToReduze_Component::OnActivateAbility(ReduzeAbility_Object* _marker) {
    Spend(_marker, ScanableObject.Get());
    // A firing during a running lure restarts the duration instead of adding to it: fired again
    // 1.5 s into a 2 s lure, the lure ends 3.5 s after the first firing.
    currentLureDuration = 0.0f;
    isLured = true;
}

// Leaves the lure state alone, so a lure that is already running continues on its old timer.
void AbilityResult_LureToReduze_Component::OnActivateAbilitySing1(ReduzeAbility_Object* _marker) {
    Spend(_marker, ScanableObject.Get());
}

void AbilityResult_LureToReduze_Component::OnActivateAbilitySing2(ReduzeAbility_Object* _marker) {
    Spend(_marker, ScanableObject.Get());
}

void AbilityResult_LureToReduze_Component::OnActivateAbilitySing3(ReduzeAbility_Object* _marker) {
    Spend(_marker, ScanableObject.Get());
}

// Ends the scanning but not the lure, which runs on until the timer in Update expires.
void AbilityResult_LureToReduze_Component::OnDeactivateAbility() {
    ResponderSteps::SetScanTarget(ScanableObject.Get(), false);
}

} // namespace brisal
