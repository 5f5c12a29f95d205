/*
 * A flower that is either closed or open, with the open state kept in the save. Start restores
 * that state and collects the animators, Update switches them with the renderer's visibility, and
 * the ability and sing handlers share Open. Opening saves the flower, spends the marker and makes
 * the target scannable; OnDeactivateAbility reverses only the animation and the scannable flag.
 */
#include "abilities/responders/Flower_Component.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/ResponderSteps.h"
#include "abilities/scan/ScanableObject.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Flower_Component)

void Flower_Component::Reflect(engine::TypeBuilder<Flower_Component>& t) {
    ENGINE_FIELD(MyAnimator);
    ENGINE_FIELD(ScanableObject);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnActivateAbilitySing1);
    ENGINE_HANDLER(OnActivateAbilitySing2);
    ENGINE_HANDLER(OnActivateAbilitySing3);
    ENGINE_HANDLER(OnDeactivateAbility);
}

void Flower_Component::Start() {
    source = GetComponent<ReduzeAbility_Object>();
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    // Closed is the starting state; the load below turns the flag back on for a flower already
    // opened.
    SetScanable(false);
    if (!MyAnimator)
        LogError("field 'MyAnimator' is not set; the flower does not move");
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    // Repeats the effects of Open without saving again, and takes the marker from source because
    // no handler has passed one in.
    if (isComplete) {
        if (MyAnimator)
            MyAnimator->SetTrigger("Activate");
        if (source)
            source->IsReady = false;
        SetScanable(true);
    }
    thisRenderer = GetComponentInChildren<engine::Renderer>();
    MyAnimators.clear();
    for (engine::Animator* animator : GetComponentsInChildren<engine::Animator>()) {
        animator->cullingMode = engine::AnimatorCullingMode::CullUpdateTransforms;
        MyAnimators.emplace_back(animator);
    }
}

void Flower_Component::Update() {
    if (!thisRenderer || !MyAnimator)
        return;
    const bool visible = thisRenderer->isVisible();
    // MyAnimator stands for the whole group, so the animators are switched only when visibility
    // changes, not at each frame. Without MyAnimator, Update leaves the others alone too.
    if (visible != MyAnimator->enabled())
        SetAnimatorsEnabled(visible);
}

void Flower_Component::SetAnimatorsEnabled(bool value) {
    // MyAnimator may sit outside this object's children, so it is set apart from the list; if it
    // is in both, it gets the same value twice.
    if (MyAnimator)
        MyAnimator->SetEnabled(value);
    for (const engine::Ref<engine::Animator>& animator : MyAnimators)
        if (animator)
            animator->SetEnabled(value);
}

void Flower_Component::SetScanable(bool value) {
    if (ScanableObject)
        ScanableObject->Scanable = value;
}

void Flower_Component::GoToLocation(engine::Component* _marker) {
    ResponderSteps::Await(*this, _marker);
}

void Flower_Component::OnTriggerAbility(ReduzeAbility_Object* _marker) {
    ResponderSteps::PlayByMarkerAbility(*this, _marker);
}

void Flower_Component::Open(ReduzeAbility_Object* marker, bool wakeAnimators) {
    // Wakes the animators before the trigger is set. If the flower is out of view, the next Update
    // switches them off again.
    if (wakeAnimators)
        SetAnimatorsEnabled(true);
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    if (marker)
        marker->IsReady = false;
    if (MyAnimator)
        MyAnimator->SetTrigger("Activate");
    SetScanable(true);
}

void Flower_Component::OnActivateAbility(ReduzeAbility_Object* _marker) {
    Open(_marker, true);
}

void Flower_Component::OnActivateAbilitySing1(ReduzeAbility_Object* _marker) {
    // The sung notes leave the animators as visibility set them.
    Open(_marker, false);
}

void Flower_Component::OnActivateAbilitySing2(ReduzeAbility_Object* _marker) {
    Open(_marker, false);
}

void Flower_Component::OnActivateAbilitySing3(ReduzeAbility_Object* _marker) {
    Open(_marker, false);
}

void Flower_Component::OnDeactivateAbility() {
    // isComplete and the saved value stay true, which is why the next load finds the flower open.
    if (MyAnimator)
        MyAnimator->SetTrigger("DeActivate");
    SetScanable(false);
}

} // namespace brisal
