/*
 * Start schedules OnActivate by name after Time seconds to switch the target object on, while
 * HideOnAwake switches its own object off as it awakes.
 */
#include "core/menus/WaitForFadeIn.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(WaitForFadeIn)
ENGINE_REGISTER_COMPONENT(HideOnAwake)

void WaitForFadeIn::Reflect(engine::TypeBuilder<WaitForFadeIn>& t) {
    ENGINE_FIELD(ThisCanvas);
    ENGINE_FIELD(Time);
    ENGINE_HANDLER(OnActivate);
}

void WaitForFadeIn::Start() {
    // The string has to match the handler registered in Reflect.
    Invoke("OnActivate", Time);
}

void WaitForFadeIn::OnActivate() {
    if (!ThisCanvas)
        return;
    ThisCanvas->SetActive(true);
    LogInfo("shows '{}'", ThisCanvas->name());
}

void HideOnAwake::Awake() {
    gameObject()->SetActive(false);
}

} // namespace brisal
