/*
 * Plays a slide's pose changes from a clock that a coroutine advances in 0.1 s steps and Update
 * compares with four trigger times. A reached trigger is set to infinity so that it cannot fire
 * again. Poses are shown by activating their objects, and faded by switching two components found
 * by type name.
 */
#include "core/sequences/Scene3Script.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeInfo.h"

#include <limits>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Scene3Script)

namespace {
constexpr float kFired = std::numeric_limits<float>::infinity();

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

// The mesh fades belong to the light-reactive objects; they are reached by type name so the
// slide needs no build dependency on them.
void Enable(engine::GameObject* pose, const char* type, bool enabled) {
    // An unregistered type and a pose without the component end in the same error. The pose itself
    // must not be null, which FadePose checks.
    const engine::TypeInfo* info = engine::TypeInfo::Find(type);
    engine::Component* component = info ? pose->GetComponent(*info) : nullptr;
    if (!component) {
        engine::Log::Error("[Scene3Script] '{}' has no {} component", pose->name(), type);
        return;
    }
    component->SetEnabled(enabled);
}
} // namespace

void Scene3Script::Reflect(engine::TypeBuilder<Scene3Script>& t) {
    ENGINE_FIELD(Reduze1Trigger);
    ENGINE_FIELD(Reduze2Trigger);
    ENGINE_FIELD(Reduze3Trigger);
    ENGINE_FIELD(Reduze4Trigger);
    ENGINE_FIELD(BrokenRovuza);
    ENGINE_FIELD(Reduze1);
    ENGINE_FIELD(Reduze2);
    ENGINE_FIELD(Reduze3);
}

void Scene3Script::Start() {
    StartCoroutine(Clock());
}

engine::Routine Scene3Script::Clock() {
    while (true) {
        co_await engine::WaitForSeconds(kClockStep);
        Time += kClockStep;
    }
}

void Scene3Script::FadePose(const engine::Ref<engine::GameObject>& pose, bool out) const {
    if (!pose)
        return;
    // The two flags are opposites, so a pose that has both components is left with exactly one of
    // them enabled.
    Enable(pose.Get(), "FadeIn", !out);
    Enable(pose.Get(), "FadeOut", out);
}

void Scene3Script::Update() {
    if (Time >= Reduze1Trigger) {
        Reduze1Trigger = kFired;
        // The slide's music hand-over lives on this object (SwitchMusic).
        gameObject()->SendMessage("SwitchAudio", {}, engine::SendMessageOptions::RequireReceiver);
        Show(Reduze1, true);
    }
    if (Time >= Reduze2Trigger) {
        Reduze2Trigger = kFired;
        FadePose(Reduze1, true);
        Show(BrokenRovuza, false);
        Show(Reduze2, true);
    }
    // The four tests are independent: triggers due in the same frame all fire, in this order.
    if (Time >= Reduze3Trigger) {
        Reduze3Trigger = kFired;
        FadePose(Reduze2, true);
        Show(Reduze3, true);
    }
    if (Time >= Reduze4Trigger) {
        Reduze4Trigger = kFired;
        // The second pose, faded out by the third trigger, returns while the third fades away.
        FadePose(Reduze2, false);
        FadePose(Reduze3, true);
    }
}

} // namespace brisal
