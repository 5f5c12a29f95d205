/*
 * Fires an ability marker either repeatedly or once for good, depending on AutoReset. Activate
 * spends the marker and broadcasts, then schedules TimeOut or saves the firing; Start reads that
 * save and repeats the broadcast. Both must build the same key from this object.
 */
#include "abilities/markers/RovuzaAbility_Object.h"

#include "characters/hub/Hub.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(RovuzaAbility_Object)

void RovuzaAbility_Object::Reflect(engine::TypeBuilder<RovuzaAbility_Object>& t) {
    ENGINE_FIELD(AbilityNeeded);
    ENGINE_FIELD(IsReady);
    ENGINE_FIELD(Secret);
    ENGINE_FIELD(AutoReset);
    ENGINE_FIELD(TimeOutTime);
    ENGINE_FIELD(SavePlayerLocation);
    ENGINE_HANDLER(TimeOut);
    ENGINE_HANDLER(TriggerEnter);
}

void RovuzaAbility_Object::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    // A marker with AutoReset never saves its firing, so its key is not even read.
    if (AutoReset || !Serializer::OnLoadBool(UniqueID::GetUniqueString(this)))
        return;
    // Fired before the last save: the responders replay their end state.
    IsReady = false;
    // Broadcast directly rather than through Activate, so the replay neither saves again nor needs
    // a matching ability.
    BroadcastMessage("OnActivateAbility", this);
}

void RovuzaAbility_Object::Activate(E_RovuzaAbility _ability) {
    if (_ability != AbilityNeeded || !IsReady)
        return;
    // Spent before the broadcast, so a repeated call from a responder does nothing.
    IsReady = false;
    BroadcastMessage("OnActivateAbility", this);
    if (AutoReset)
        Invoke("TimeOut", TimeOutTime);
    else
        Serializer::OnSave(UniqueID::GetUniqueString(this), true);
}

void RovuzaAbility_Object::GoTo(E_RovuzaAbility _ability) {
    if (_ability != AbilityNeeded || !IsReady)
        return;
    BroadcastMessage("GoToLocation", this);
}

void RovuzaAbility_Object::TimeOut() {
    IsReady = true;
}

void RovuzaAbility_Object::TriggerEnter(engine::GameObject*) {
    if (!SavePlayerLocation)
        return;
    hub::OnSavePlayerLocation();
}

} // namespace brisal
