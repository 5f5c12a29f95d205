/*
 * Gates ability calls by type and readiness and turns the accepted ones into broadcasts. Activate
 * and ActivateSing share Fire, which spends the marker, sends the message and may schedule TimeOut
 * to arm it again. GoTo leaves the state alone, so an activation can follow it.
 */
#include "abilities/markers/ReduzeAbility_Object.h"

#include "core/common/Layers.h"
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
    ENGINE_HANDLER(OnSetIsReady);
    ENGINE_HANDLER(TimeOut);
}

void ReduzeAbility_Object::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
}

void ReduzeAbility_Object::GoTo(E_ReduzeAbility _ability) {
    if (!Accepts(_ability))
        return;
    engine::Log::Info("[ReduzeAbility_Object] GoToLocation {}", name());
    BroadcastMessage("GoToLocation", this);
}

void ReduzeAbility_Object::Activate(E_ReduzeAbility _ability) {
    if (!Accepts(_ability))
        return;
    Fire("OnActivateAbility");
}

void ReduzeAbility_Object::ActivateSing(E_ReduzeAbility _ability, int _id) {
    if (!Accepts(_ability))
        return;
    static constexpr const char* kNotes[] = {"OnActivateAbilitySing1", "OnActivateAbilitySing2",
                                             "OnActivateAbilitySing3"};
    // An id of 1 picks "OnActivateAbilitySing2". Any id outside 0 to 2 becomes null, which keeps
    // the array read in range.
    Fire(_id >= 0 && _id < 3 ? kNotes[_id] : nullptr);
}

void ReduzeAbility_Object::Fire(const char* message) {
    // Cleared before the broadcast, so a responder that activates the marker again is refused by
    // Accepts.
    IsReady = false;
    if (message) {
        engine::Log::Info("[ReduzeAbility_Object] {} {}", message, name());
        BroadcastMessage(message, this);
    }
    // Without AutoReset nothing is scheduled, and IsReady stays false until something sets it.
    if (AutoReset)
        Invoke("TimeOut", TimeOutTime);
}

void ReduzeAbility_Object::OnSetIsReady(bool _value) {
    IsReady = _value;
}

void ReduzeAbility_Object::TimeOut() {
    IsReady = true;
    engine::Log::Info("[ReduzeAbility_Object] OnDeactivateAbility {}", name());
    BroadcastMessage("OnDeactivateAbility");
}

} // namespace brisal
