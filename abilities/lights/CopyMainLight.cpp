/*
 * Keeps a particle cone in step with a spot light. Start takes pointers to the particle system's
 * shape and emission modules, and Update writes the angle, the rate and the on/off state through
 * them each frame.
 */
#include "abilities/lights/CopyMainLight.h"

#include "characters/hub/Hub.h"
#include "core/common/E_RovuzaCharacterStates.h"

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CopyMainLight)

void CopyMainLight::Reflect(engine::TypeBuilder<CopyMainLight>& t) {
    ENGINE_FIELD(MainLight).Required();
    ENGINE_FIELD(LowBudgetParticles).Required();
}

bool CopyMainLight::EmitsIn(E_RovuzaCharacterStates state) {
    switch (state) {
    case E_RovuzaCharacterStates::InKnittingMachine:
    case E_RovuzaCharacterStates::InBluePrintMachine:
    case E_RovuzaCharacterStates::InMemoryMachine:
    case E_RovuzaCharacterStates::InMagnetMachine:
        return false;
    // States not listed above emit, including any added to the enum later.
    default:
        return true;
    }
}

void CopyMainLight::Start() {
    if (!LowBudgetParticles)
        return;
    particleShape = &LowBudgetParticles->shape;
    particleEmission = &LowBudgetParticles->emission;
}

void CopyMainLight::Update() {
    // The modules live in the particle system: once it is gone they are gone too.
    if (!LowBudgetParticles || !particleShape || !particleEmission)
        return;
    if (MainLight) {
        particleShape->angle = engine::Mathf::Min(MainLight->spotAngle, kMaxAngle);
        // The rate is twice the capped angle: 60 degrees give 120, and a spot of 100 degrees is
        // cut to 85 and gives 170.
        particleEmission->rateOverTime = particleShape->angle / 10.0f * 20.0f;
    }
    // Without a hub there is no state to ask for, so the cone emits.
    const bool emit = !hub::Instance() || EmitsIn(hub::CurrentRovuzaCharacterState());
    if (particleEmission->enabled != emit)
        particleEmission->enabled = emit;
}

} // namespace brisal
