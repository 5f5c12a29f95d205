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
    t.Field("SpiderLeg", &Scene1Script::SpiderLeg);
    t.Field("TriggerEyes", &Scene1Script::TriggerEyes);
    t.Field("SpiderEyes", &Scene1Script::SpiderEyes);
    t.Field("DeathLeg", &Scene1Script::DeathLeg);
    t.Field("AmbianceSFX", &Scene1Script::AmbianceSFX);
    t.Field("StingSFX", &Scene1Script::StingSFX);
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
