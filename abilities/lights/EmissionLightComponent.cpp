/*
 * Turns light from Rovuza into a charge and shows that charge as glow and light. TriggerEnter and
 * TriggerExit set isEnabled, which selects the waking or the falling-asleep update each frame. The
 * waking update picks gain or loss and an upper limit, clamps the charge, then writes the light's
 * intensity and the emission colour from it. Start must have found the body collider before
 * pointing can have any effect.
 */
#include "abilities/lights/EmissionLightComponent.h"

#include "abilities/markers/RovuzaLocations.h"
#include "characters/hub/Hub.h"
#include "core/common/E_RovuzaCharacterStates.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(EmissionLightComponent)

namespace {
const engine::Name kEmissionColor("_EmissionColor");
}

void EmissionLightComponent::Reflect(engine::TypeBuilder<EmissionLightComponent>& t) {
    ENGINE_FIELD(EmissionColor);
    ENGINE_FIELD(ChargeSpeed);
    ENGINE_FIELD(DeChargeSpeed);
    ENGINE_FIELD(BigLightCharge);
    ENGINE_FIELD(SpotLightCharge);
    ENGINE_FIELD(Range);
    ENGINE_FIELD(AlwaysOn);
    ENGINE_FIELD(AlwaysOnStrength);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void EmissionLightComponent::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    // No two mushrooms fill up to quite the same brightness.
    engine::Random& random = engine::Random::Global();
    // The limit is replaced by a draw around its scene value: 30 becomes something from 27 to 33.
    BigLightCharge = random.Range(BigLightCharge * 0.9f, BigLightCharge * 1.1f);
    SpotLightCharge = random.Range(SpotLightCharge * 0.9f, SpotLightCharge * 1.1f);

    thisLight = GetComponentInChildren<engine::Light>(true);
    thisRenderer = GetComponentInChildren<engine::Renderer>(true);
    if (thisRenderer) {
        thisRenderer->gameObject()->SetLayer(layers::kMushrooms);
        thisMat = thisRenderer->material();
    }

    // The pulse finds the mushroom by its own collider; Rovuza's ray finds it by its body's.
    for (engine::Collider* collider : GetComponentsInChildren<engine::Collider>(true)) {
        collider->SetIsTrigger(true);
        // The object's own collider keeps the layer set above and is not taken as the body. With
        // several child colliders the last one visited becomes mushroomCollider.
        if (collider->gameObject() == gameObject())
            continue;
        mushroomCollider = collider;
        collider->gameObject()->SetLayer(layers::kTerrain);
    }
    if (!mushroomCollider)
        LogError("Glowing Mushrooms require a collider and its missing one!");
    // A body collider on the renderer's own object has just moved it to the ground layer.
    if (thisRenderer)
        thisRenderer->gameObject()->SetLayer(layers::kMushrooms);

    if (thisLight) {
        thisLight->range = Range;
        thisLight->intensity = 0.0f;
        thisLight->color = EmissionColor;
        thisLight->SetEnabled(false);
    }
    if (thisMat)
        thisMat->SetColor(kEmissionColor, EmissionColor * 0.0f);
}

void EmissionLightComponent::TriggerEnter() {
    if (thisLight)
        thisLight->SetEnabled(true);
    isEnabled = true;
    // Falling asleep switches the component off, and Update would not run again without this.
    SetEnabled(true);
}

void EmissionLightComponent::TriggerExit() {
    // The component stays enabled here; UpdateFallingAsleep switches it off once the charge has
    // gone below 0.
    charge = 0.0f;
    isEnabled = false;
}

void EmissionLightComponent::Update() {
    const float dt = engine::Time::deltaTime();
    if (isEnabled) {
        if (!hub::Instance())
            return;
        UpdateAwake(dt);
    } else {
        UpdateFallingAsleep(dt);
    }
    // The update above may just have switched the component off, in which case nothing is traced.
    if (enabled())
        TraceCharge(dt);
}

float EmissionLightComponent::ClampAlwaysOn(float value) const {
    // The ceiling binds as well as the floor: an AlwaysOn mushroom stops at 10 even where the big
    // light would allow 30. Other mushrooms get the value back unchanged, even when it is
    // negative.
    return AlwaysOn ? engine::Mathf::Clamp(value, AlwaysOnStrength, kAlwaysOnCeiling) : value;
}

bool EmissionLightComponent::IsPointedAt() const {
    const RovuzaAnchors* rovuza = hub::RovuzaLocation();
    const engine::GameObject* forward = rovuza ? rovuza->Forward.Get() : nullptr;
    if (!forward || !mushroomCollider)
        return false;
    const engine::Transform* from = forward->transform();
    // All hits along the ray are searched, so an object in front does not hide the mushroom here;
    // IsLineBlocked decides about obstacles.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(from->position(), from->forward(), kPointingReach))
        if (hit.collider.Get() == mushroomCollider.Get())
            return true;
    return false;
}

bool EmissionLightComponent::IsLineBlocked() const {
    const RovuzaAnchors* rovuza = hub::RovuzaLocation();
    if (!rovuza)
        return true;
    engine::RaycastHit hit;
    // Reads mushroomCollider without a check, so call this only after IsPointedAt has returned
    // true, which requires the collider. The mask -261 is the complement of 4 + 256, the bits of
    // layers 2 and 8.
    if (!engine::Physics::Linecast(rovuza->transform()->position(), mushroomCollider->transform()->position(), hit,
                                   kBlockingLayers))
        return false;
    // A body collider that shares the renderer's object sits on the renderer's layer, which the line
    // test sees: the mushroom's own body must not stand in its own light.
    return hit.collider.Get() != mushroomCollider.Get();
}

void EmissionLightComponent::UpdateAwake(float dt) {
    float limit = 0.0f;
    // The big light wins over pointing and needs neither aim nor a clear line.
    if (hub::CurrentRovuzaCharacterState() == E_RovuzaCharacterStates::BigLight) {
        charge += ChargeSpeed * dt;
        limit = BigLightCharge;
    } else if (IsPointedAt()) {
        if (IsLineBlocked())
            charge = ClampAlwaysOn(charge - ChargeSpeed * dt);
        else
            charge += ChargeSpeed * dt;
        // This limit applies at once: with limits of 30 and 15, a charge of 28 from the big light
        // drops to 15 on the first pointed frame.
        limit = SpotLightCharge;
    } else {
        charge = ClampAlwaysOn(charge - DeChargeSpeed * dt);
        // The larger limit lets a charge gained under either light drain gradually instead of
        // being cut.
        limit = engine::Mathf::Max(BigLightCharge, SpotLightCharge);
    }
    charge = ClampAlwaysOn(engine::Mathf::Clamp(charge, 0.0f, limit));

    // The intensity closes a fraction dt of the gap each frame and aims no higher than 10. From 0
    // with a charge of 15, a frame of 0.02 s brings it to 0.2.
    if (thisLight && thisLight->enabled())
        thisLight->intensity =
            engine::Mathf::Lerp(thisLight->intensity, engine::Mathf::Clamp(charge, 0.0f, 10.0f), dt);
    if (thisRenderer && thisRenderer->isVisible())
        WriteGlow();
}

void EmissionLightComponent::UpdateFallingAsleep(float dt) {
    // A charge of exactly 0 is first lowered below 0, and the next update resets it and switches
    // the component off. An AlwaysOn mushroom with a positive strength is clamped back up each
    // time, so it never gets here and keeps updating.
    if (charge < 0.0f) {
        charge = 0.0f;
        SetEnabled(false);
    } else {
        charge -= DeChargeSpeed * dt;
    }
    charge = ClampAlwaysOn(charge);

    if (thisLight && thisLight->enabled()) {
        thisLight->intensity = engine::Mathf::Lerp(thisLight->intensity, 0.0f, dt);
        if (thisLight->intensity < 0.1f)
            thisLight->SetEnabled(false);
    }
    if (thisRenderer && thisRenderer->isVisible() && charge > 0.0f)
        WriteGlow();
}

void EmissionLightComponent::WriteGlow() {
    // A charge of 2 gives eight times the base colour.
    _value = EmissionColor * (charge * 4.0f);
    if (thisMat)
        thisMat->SetColor(kEmissionColor, _value);
}

void EmissionLightComponent::TraceCharge(float dt) {
    traceTimer_ += dt;
    if (traceTimer_ < 1.0f)
        return;
    // Subtracting keeps the remainder, so a timer at 1.01 goes on from 0.01 and the trace does not
    // drift.
    traceTimer_ -= 1.0f;
    engine::Log::Debug("[EmissionLightComponent] {} charge {:.2f}", gameObject()->name(), charge);
}

} // namespace brisal
