/*
 * Builds up and drains a charge and shows it as emission colour on two materials. The trigger
 * handlers set isEnabled; Update uses it, together with a line test to Rovuza, to choose between
 * gaining and losing charge. Once the charge is spent the component disables itself, which stops
 * Update until the next TriggerEnter.
 */
#include "abilities/lights/LightEye_Component.h"

#include "abilities/markers/RovuzaLocations.h"
#include "characters/hub/Hub.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(LightEye_Component)

namespace {
const engine::Name kEmissionColor("_EmissionColor");
} // namespace

void LightEye_Component::Reflect(engine::TypeBuilder<LightEye_Component>& t) {
    ENGINE_FIELD(EmissionColor);
    ENGINE_FIELD(chargeSpeed);
    ENGINE_FIELD(SpotLightCharge);
    ENGINE_FIELD(LensRenderer).Required();
    ENGINE_FIELD(FrameRenderer).Required();
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void LightEye_Component::Start() {
    // The scene value is the centre of the draw: 15 gives a limit between 13.5 and 16.5, so eyes
    // with the same setting can differ.
    SpotLightCharge = engine::Random::Global().Range(SpotLightCharge * 0.9f, SpotLightCharge * 1.1f);
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    if (LensRenderer)
        LensMat = LensRenderer->material();
    if (FrameRenderer)
        FrameMat = FrameRenderer->material();
    WriteGlow(0.0f);
}

void LightEye_Component::TriggerEnter() {
    isEnabled = true;
    // Update may have switched the component off, so entering has to switch it on again.
    SetEnabled(true);
}

void LightEye_Component::TriggerExit() {
    isEnabled = false;
}

void LightEye_Component::Update() {
    const float dt = engine::Time::deltaTime();
    // With the trigger left, the charge only drains and no line test is made.
    if (!isEnabled) {
        charge -= chargeSpeed * dt;
        if (charge <= 0.0f) {
            charge = 0.0f;
            intensity = 0.0f;
            WriteGlow(0.0f);
            SetEnabled(false);
        }
        return;
    }
    const RovuzaAnchors* rovuza = hub::RovuzaLocation();
    // Without Rovuza there is nobody to see: the eye counts as blocked.
    const bool blocked =
        !rovuza || engine::Physics::Linecast(transform()->position(), rovuza->transform()->position());
    if (blocked) {
        charge -= chargeSpeed * dt;
        if (charge <= 0.0f) {
            charge = 0.0f;
            SetEnabled(false);
        }
    } else {
        charge = engine::Mathf::Clamp(charge + chargeSpeed * dt, 0.0f, SpotLightCharge);
        engine::Log::Info("Hit eye");
    }
    // The charge can climb far above 1 while the glow stops at 1. At the default 0.2 per second, a
    // blocked eye with a charge of 15 holds full glow for 70 s before it starts to dim.
    intensity = engine::Mathf::Clamp01(charge);
    WriteGlow(intensity);
}

void LightEye_Component::WriteGlow(float strength) {
    const engine::Color glow = EmissionColor * strength;
    if (LensMat)
        LensMat->SetColor(kEmissionColor, glow);
    if (FrameMat)
        FrameMat->SetColor(kEmissionColor, glow);
}

} // namespace brisal
