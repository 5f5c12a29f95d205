/*
 * Runs a lamp through brightening, holding and fading, one step per frame, with `active` and two
 * timers as the state. A firing starts or restarts the brightening; once its time is up the hold
 * timer runs, and after that the intensity sinks until the lamp is switched off.
 */
#include "abilities/responders/AbilityBigLight_Component.h"

#include "abilities/responders/ResponderSteps.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(AbilityBigLight_Component)

void AbilityBigLight_Component::Reflect(engine::TypeBuilder<AbilityBigLight_Component>& t) {
    ENGINE_FIELD(Effect);
    ENGINE_FIELD(ObjectLight);
    ENGINE_FIELD(lightIntensity);
    ENGINE_FIELD(activeTime);
    ENGINE_FIELD(delayDeactivation);
    ENGINE_HANDLER(OnActivateAbility);
}

void AbilityBigLight_Component::OnActivateAbility(engine::Component*) {
    active = true;
    ResponderSteps::SpawnEffect(*this, Effect, transform()->position());
    if (ObjectLight)
        ObjectLight->SetEnabled(true);
    else
        LogError("field 'ObjectLight' is not set; nothing lights up");
    currentActiveTime = 0.0f;
    currentDelay = 0.0f;
}

void AbilityBigLight_Component::Update() {
    engine::Light* light = ObjectLight.Get();
    const float dt = engine::Time::deltaTime();
    if (active) {
        currentActiveTime += dt;
        if (currentActiveTime >= activeTime) {
            active = false;
            currentActiveTime = 0.0f;
            currentDelay = 0.0f;
        }
        // Each frame closes a dt share of the remaining gap, so the lamp nears lightIntensity
        // without quite reaching it: from 0 towards 7, two seconds at 60 frames a second give
        // about 6.1.
        if (light)
            light->intensity = engine::Mathf::Lerp(light->intensity, lightIntensity, dt);
        return;
    }
    // A lamp that is already on without a firing goes through the same hold and fade.
    if (!light || !light->enabled())
        return;
    currentDelay += dt;
    if (currentDelay < delayDeactivation)
        return;
    // The eased fade would never arrive at 0, so it is cut at 0.1; from 6 that takes about 4
    // seconds.
    if (light->intensity > 0.1f) {
        light->intensity = engine::Mathf::Lerp(light->intensity, 0.0f, dt);
    } else {
        light->intensity = 0.0f;
        light->SetEnabled(false);
    }
}

} // namespace brisal
