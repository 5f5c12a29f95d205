/*
 * Fires a slide's events by comparing two trigger times with a clock that a coroutine advances in
 * 0.1 s steps. A trigger that is reached becomes infinity, which the clock cannot reach, so its
 * event runs once. The later eyes light in a coroutine of their own.
 */
#include "core/sequences/Scene1Script.h"

#include "engine/core/Reflection.h"
#include "engine/math/Random.h"

#include <limits>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Scene1Script)

namespace {
constexpr float kFired = std::numeric_limits<float>::infinity();

void Show(const engine::Ref<engine::GameObject>& object) {
    if (object)
        object->SetActive(true);
}
} // namespace

void Scene1Script::Reflect(engine::TypeBuilder<Scene1Script>& t) {
    ENGINE_FIELD(SpiderLeg);
    ENGINE_FIELD(TriggerEyes);
    ENGINE_FIELD(SpiderEyes);
    ENGINE_FIELD(DeathLeg);
    ENGINE_FIELD(AmbianceSFX);
    ENGINE_FIELD(StingSFX);
}

void Scene1Script::Start() {
    StartCoroutine(Clock());
    Show(AmbianceSFX);
}

engine::Routine Scene1Script::Clock() {
    while (true) {
        co_await engine::WaitForSeconds(kClockStep);
        Time += kClockStep;
    }
}

engine::Routine Scene1Script::LightEyes() {
    // Eye 0 is left for the strike in Update. Five eyes give four waits, 2.0 to 3.2 s in total.
    for (size_t i = 1; i < SpiderEyes.size(); ++i) {
        co_await engine::WaitForSeconds(engine::Random::Global().Range(0.5f, 0.8f));
        Show(SpiderEyes[i]);
    }
}

void Scene1Script::Update() {
    if (Time >= TriggerEyes) {
        TriggerEyes = kFired;
        StartCoroutine(LightEyes());
    }
    if (Time >= SpiderLeg) {
        SpiderLeg = kFired;
        if (!SpiderEyes.empty())
            Show(SpiderEyes[0]);
        Show(StingSFX);
        Show(DeathLeg);
    }
}

} // namespace brisal
