#include "core/sound/AutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AutoDestroy)

void AutoDestroy::Reflect(engine::TypeBuilder<AutoDestroy>& t) {
    ENGINE_HANDLER(OnSetup);
    ENGINE_HANDLER(DestroySelf);
}

void AutoDestroy::OnSetup(float _time) {
    // A delayed call of our own, so the delay runs on scaled time like the sound's other timers.
    Invoke("DestroySelf", _time);
}

void AutoDestroy::DestroySelf() {
    engine::Destroy(gameObject());
}

} // namespace brisal
