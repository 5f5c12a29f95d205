/*
 * Fades one light in and out around a trigger. The trigger handlers set the flag and the target
 * intensity in charge, and Update moves the light a fraction dt of the remaining gap each frame.
 * Start has to find the light and read its intensity first, because the enter handler uses that
 * value as its target.
 */
#include "abilities/lights/LightComponent.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(LightComponent)

namespace {
// Below this the lamp counts as out.
constexpr float kOffIntensity = 0.1f;
} // namespace

void LightComponent::Reflect(engine::TypeBuilder<LightComponent>& t) {
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void LightComponent::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisLight = GetComponentInChildren<engine::Light>(true);
    if (!thisLight) {
        LogError("no Light on the object or its children; the lamp has nothing to fade");
        return;
    }
    // Read before the intensity is zeroed below; afterwards the authored value would be gone.
    originalLightIntensity = thisLight->intensity;
    thisLight->SetEnabled(false);
    thisLight->intensity = 0.0f;
}

void LightComponent::TriggerEnter() {
    isTriggered = true;
    charge = originalLightIntensity;
    if (thisLight)
        thisLight->SetEnabled(true);
}

void LightComponent::TriggerExit() {
    isTriggered = false;
    charge = 0.0f;
}

void LightComponent::Update() {
    engine::Light* light = thisLight.Get();
    if (!light)
        return;
    const float dt = engine::Time::deltaTime();
    if (isTriggered) {
        if (light->intensity != charge)
            light->intensity = engine::Mathf::Lerp(light->intensity, charge, dt);
    } else if (light->intensity > kOffIntensity) {
        // Blending towards 0 only approaches it (with dt 0.02, 1 becomes 0.98, then 0.9604), so
        // the cut-off ends the fade.
        light->intensity = engine::Mathf::Lerp(light->intensity, charge, dt);
    } else if (light->enabled()) {
        light->SetEnabled(false);
    }
}

} // namespace brisal
