#include "abilities/markers/ReduzeAbility_Object.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ReduzeAbility_Object)

void ReduzeAbility_Object::Reflect(engine::TypeBuilder<ReduzeAbility_Object>& t) {
    ENGINE_FIELD(AbilityNeeded);
    ENGINE_FIELD(IsReady);
    ENGINE_FIELD(Secret);
    ENGINE_FIELD(AutoReset);
    ENGINE_FIELD(TimeOutTime);
    ENGINE_HANDLER(TimeOut);
}

void ReduzeAbility_Object::GoTo(E_ReduzeAbility _ability) {
    if (AbilityNeeded != _ability || !IsReady)
        return;
    engine::Log::Info("[ReduzeAbility_Object] GoToLocation {}", gameObject()->name());
    BroadcastMessage("GoToLocation", engine::Value(this));
}

void ReduzeAbility_Object::Activate(E_ReduzeAbility _ability) {
    if (AbilityNeeded != _ability || !IsReady)
        return;
    IsReady = false;
    engine::Log::Info("[ReduzeAbility_Object] OnActivateAbility {}", gameObject()->name());
    BroadcastMessage("OnActivateAbility", engine::Value(this));
    if (AutoReset)
        Invoke("TimeOut", TimeOutTime);
}

void ReduzeAbility_Object::ActivateSing(E_ReduzeAbility _ability, int _id) {
    if (AbilityNeeded != _ability || !IsReady)
        return;
    IsReady = false;
    static constexpr const char* kNotes[] = {"OnActivateAbilitySing1", "OnActivateAbilitySing2",
                                             "OnActivateAbilitySing3"};
    if (_id >= 0 && _id < 3)
        BroadcastMessage(kNotes[_id], engine::Value(this));
    if (AutoReset)
        Invoke("TimeOut", TimeOutTime);
}

void ReduzeAbility_Object::TimeOut() {
    IsReady = true;
    engine::Log::Info("[ReduzeAbility_Object] OnDeactivateAbility {}", gameObject()->name());
    BroadcastMessage("OnDeactivateAbility", engine::Value(this));
}

} // namespace brisal
