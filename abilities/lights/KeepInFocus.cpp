#include "abilities/lights/KeepInFocus.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(KeepInFocus)

void KeepInFocus::Reflect(engine::TypeBuilder<KeepInFocus>& t) {
    ENGINE_FIELD(focusTargetsRovuza);
    ENGINE_FIELD(focusTargetsRovuzaAndReduze);
    ENGINE_HANDLER(ResetFocus);
}

void KeepInFocus::Awake() {
    OnRovuzaAlone(false);
}

void KeepInFocus::OnRovuzaAlone(bool _toggle) {
    focusTargets = _toggle ? focusTargetsRovuza : focusTargetsRovuzaAndReduze;
}

void KeepInFocus::OnDisableFocus() {
    CancelInvoke("ResetFocus");
    isEnabled = false;
}

void KeepInFocus::OnResetFocus(float _delay) {
    Invoke("ResetFocus", _delay);
}

void KeepInFocus::ResetFocus() {
    isEnabled = true;
}

} // namespace brisal
