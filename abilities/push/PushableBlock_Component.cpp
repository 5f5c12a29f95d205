#include "abilities/push/PushableBlock_Component.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/CharactersManager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/physics/SphereCollider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(PushableBlock_Component)
ENGINE_REGISTER_COMPONENT(PushableBlockActivator)

namespace {

/// Switches the sphere of a side's marker: a marker whose sphere is off is not found by the
/// proximity pulse, so Reduze is never offered the side that cannot push.
void SetFindable(const engine::Ref<ReduzeAbility_Object>& marker, bool findable) {
    if (!marker)
        return;
    if (auto* sphere = marker->GetComponent<engine::SphereCollider>())
        sphere->SetEnabled(findable);
}

} // namespace

void PushableBlock_Component::Reflect(engine::TypeBuilder<PushableBlock_Component>& t) {
    ENGINE_FIELD(Trigger1);
    ENGINE_FIELD(Trigger2);
    ENGINE_FIELD(MyAnimator);
    ENGINE_HANDLER(OnActivateObject);
    ENGINE_HANDLER(LoadingDone);
}

void PushableBlock_Component::Start() {
    if (!Trigger1)
        LogError("field 'Trigger1' is not set; the block cannot be pushed");
    SetFindable(Trigger1, true);
    SetFindable(Trigger2, false);
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    // The saved position is replayed through the same message a push sends, so every responder
    // below the block (its activators, effects) takes its end state too.
    if (isComplete)
        BroadcastMessage("OnActivateAbility", Trigger1);
    else if (Trigger2)
        BroadcastMessage("OnActivateAbility", Trigger2);
    if (MyAnimator) {
        MyAnimator->speed = kLoadingSpeed;
        Invoke("LoadingDone", 0.1f);
    } else {
        LogError("field 'MyAnimator' is not set; the block does not move");
    }
}

void PushableBlock_Component::LoadingDone() {
    if (MyAnimator)
        MyAnimator->speed = 1.0f;
}

void PushableBlock_Component::OnActivateObject(engine::Component* _marker) {
    const bool toOne = _marker && Trigger1 && _marker == Trigger1.Get();
    SetPosition(toOne ? 1 : 0);
}

void PushableBlock_Component::SetPosition(int position) {
    if (MyAnimator)
        MyAnimator->SetInteger("Push", position);
    SetFindable(Trigger1, position == 0);
    SetFindable(Trigger2, position == 1);
    isComplete = position == 1;
    Serializer::OnSave(UniqueID::GetUniqueString(this), isComplete);
    // Every activator below the block forwards the load's replay, so tell each position once.
    if (position != shownPosition_)
        LogInfo("at position {}", position);
    shownPosition_ = position;
}

void PushableBlockActivator::Reflect(engine::TypeBuilder<PushableBlockActivator>& t) {
    ENGINE_FIELD(PushableBlockScript);
    ENGINE_FIELD(GoToLocationGameObject);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
}

void PushableBlockActivator::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, GoToLocationGameObject.Get(), "GoToLocationGameObject", _marker);
}

void PushableBlockActivator::OnTriggerAbility() {
    if (CharactersManager* hub = ResponderSteps::Hub(*this))
        hub->OnPushByObject();
}

void PushableBlockActivator::OnActivateAbility(engine::Component* _marker) {
    if (!PushableBlockScript) {
        LogError("field 'PushableBlockScript' is not set; the push moves nothing");
        return;
    }
    PushableBlockScript->OnActivateObject(_marker);
}

} // namespace brisal
