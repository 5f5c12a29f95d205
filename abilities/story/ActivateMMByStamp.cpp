/*
 * Opens the memory machine on the first stamp and restores the opening after a load. Start shuts
 * MMTrigger and reads the saved flag; a set flag schedules OnComplete, otherwise OnActivateAbility
 * saves and opens at once. Both ways go through Open, and SaveKey gives loading and saving the
 * same key.
 */
#include "abilities/story/ActivateMMByStamp.h"

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/SphereCollider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ActivateMMByStamp)

namespace {
constexpr float kRestoreDelay = 1.0f;
} // namespace

void ActivateMMByStamp::Reflect(engine::TypeBuilder<ActivateMMByStamp>& t) {
    ENGINE_FIELD(MyAnimator);
    ENGINE_FIELD(MMTrigger);
    ENGINE_FIELD(StaticGameObjectForSave);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnComplete);
}

std::string ActivateMMByStamp::SaveKey() const {
    // Setting, clearing or changing this reference changes the key, and an opening saved under the
    // old one is no longer found.
    if (StaticGameObjectForSave)
        return UniqueID::GetUniqueString(StaticGameObjectForSave.Get());
    return UniqueID::GetUniqueString(this);
}

void ActivateMMByStamp::Start() {
    if (MMTrigger)
        MMTrigger->SetEnabled(false);
    else
        LogError("field 'MMTrigger' is not set; the memory machine cannot be opened");
    if (!StaticGameObjectForSave)
        LogError("field 'StaticGameObjectForSave' is not set; the opening is saved under this object's key");
    isComplete = Serializer::OnLoadBool(SaveKey());
    // Called by name, so the string must follow any renaming of OnComplete. During the delay
    // isComplete is already true and a stamp is ignored.
    if (isComplete)
        Invoke("OnComplete", kRestoreDelay);
}

void ActivateMMByStamp::OnActivateAbility(engine::Component*) {
    // The stamp marker re-arms after its time-out: the machine opens once.
    if (isComplete)
        return;
    isComplete = true;
    Serializer::OnSave(SaveKey(), true);
    LogInfo("the memory machine opens");
    Open();
}

void ActivateMMByStamp::OnComplete() {
    Open();
    if (auto* own = GetComponent<engine::SphereCollider>())
        own->SetEnabled(false);
}

void ActivateMMByStamp::Open() {
    if (MyAnimator)
        MyAnimator->SetTrigger("Activate");
    if (MMTrigger)
        MMTrigger->SetEnabled(true);
}

} // namespace brisal
