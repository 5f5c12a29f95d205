/*
 * Bobs props by easing them each frame towards a height taken from the global clock, so hovers
 * share one phase whenever they started. It also decides for HoverComponent and
 * FollowObjectComponent whether Rovuza is in a machine, which suspends their usual motion; the
 * fake Rovuza's hover does not ask and keeps bobbing.
 */
#include "abilities/props/HoverComponent.h"

#include "characters/hub/Hub.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(HoverComponent)
ENGINE_REGISTER_COMPONENT(HoverFakeRovuzaComponent)

using engine::Mathf;
using engine::Time;
using engine::Vector3;
using engine::VectorMath;

bool IsRovuzaInMachine() {
    if (!hub::Instance())
        return false;
    // Entering already counts as being in a machine. A state not listed falls to default and lets
    // the props move, so a new machine state has to be added here.
    switch (hub::CurrentRovuzaCharacterState()) {
    case E_RovuzaCharacterStates::EnteringKnittingMachine:
    case E_RovuzaCharacterStates::InKnittingMachine:
    case E_RovuzaCharacterStates::EnteringBluePrintMachine:
    case E_RovuzaCharacterStates::InBluePrintMachine:
    case E_RovuzaCharacterStates::EnteringMemoryMachine:
    case E_RovuzaCharacterStates::InMemoryMachine:
    case E_RovuzaCharacterStates::EnteringMagnetMachine:
    case E_RovuzaCharacterStates::InMagnetMachine:
        return true;
    default:
        return false;
    }
}

// --- HoverComponent ------------------------------------------------------------------------------

void HoverComponent::Reflect(engine::TypeBuilder<HoverComponent>& t) {
    ENGINE_FIELD(minHoverSpeed);
    ENGINE_FIELD(maxHoverSpeed);
    ENGINE_FIELD(newHeight);
}

void HoverComponent::Update() {
    const float dt = Time::deltaTime();
    engine::Transform& self = *transform();
    // Each frame closes a dt share of the remaining gap on all three axes: 2 % at 0.02 s a frame,
    // which leaves about 36 % after 1 s.
    if (IsRovuzaInMachine()) {
        // In a machine Rovuza takes its pose there: the bob comes to rest.
        self.SetLocalPosition(VectorMath::Lerp(self.localPosition(), VectorMath::Zero(), dt));
        return;
    }
    // PingPong runs from 0 to 1 and back in 2 s, and taking off 0.25 below centres the eased 0 to
    // 0.5 on zero: at time 1.5 it gives 0.5, newHeight is 0.25 and the target z is 0.
    newHeight = Mathf::SmoothStep(0.0f, 0.5f, Mathf::PingPong(Time::time(), 1.0f));
    const Vector3 here = self.localPosition();
    const float rate = engine::Random::Global().Range(minHoverSpeed, maxHoverSpeed);
    self.SetLocalPosition(VectorMath::Lerp(here, Vector3(here.x, here.y, newHeight - 0.25f), rate * dt));
}

// --- HoverFakeRovuzaComponent --------------------------------------------------------------------

void HoverFakeRovuzaComponent::Reflect(engine::TypeBuilder<HoverFakeRovuzaComponent>& t) {
    ENGINE_FIELD(minHoverSpeed);
    ENGINE_FIELD(maxHoverSpeed);
    ENGINE_FIELD(newHeight);
}

void HoverFakeRovuzaComponent::Update() {
    engine::Transform& self = *transform();
    // Not centred: the target y swings between 0 and 0.1, so at time 0.5 it is 0.05.
    newHeight = Mathf::SmoothStep(0.0f, 0.1f, Mathf::PingPong(Time::time(), 1.0f));
    const Vector3 here = self.localPosition();
    const float rate = engine::Random::Global().Range(minHoverSpeed, maxHoverSpeed);
    self.SetLocalPosition(VectorMath::Lerp(here, Vector3(here.x, newHeight, here.z), rate * Time::deltaTime()));
}

} // namespace brisal
