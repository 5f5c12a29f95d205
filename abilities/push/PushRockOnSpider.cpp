/*
 * Links a push marker to the spider fight. GoToLocation walks Reduze to the rock, OnTriggerAbility
 * has the hub play the push, and OnActivateAbility reports the marker to SpiderFightScript, which
 * does the rest.
 */
#include "abilities/push/PushRockOnSpider.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/ResponderSteps.h"
#include "characters/hub/CharactersManager.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(PushRockOnSpider)

void PushRockOnSpider::Reflect(engine::TypeBuilder<PushRockOnSpider>& t) {
    ENGINE_FIELD(SpiderFightScript);
    ENGINE_FIELD(GoToLocationGameObject);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
}

void PushRockOnSpider::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, GoToLocationGameObject.Get(), "GoToLocationGameObject", _marker);
}

void PushRockOnSpider::OnTriggerAbility() {
    if (CharactersManager* hub = ResponderSteps::Hub(*this))
        hub->OnPushByObject();
}

void PushRockOnSpider::OnActivateAbility(ReduzeAbility_Object* _marker) {
    if (!SpiderFightScript) {
        LogError("field 'SpiderFightScript' is not set; the rock falls on nothing");
        return;
    }
    // The marker is passed along unchanged, so the target receives the very object that fired. It
    // is not checked for null here.
    SpiderFightScript->OnActivateObject(_marker);
}

} // namespace brisal
