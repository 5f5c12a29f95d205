/*
 * Moves a point after Reduze's head with a speed that depends on how long it has lagged. Each
 * Update passes the gates in order: no head, Rovuza at a machine, delay still running; only then
 * are speed and position changed. The speed carries over between frames and is kept during a wait.
 */
#include "abilities/paths/RovuzaTarget.h"

#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/common/E_RovuzaCharacterStates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(RovuzaTarget)

namespace {
/// Beyond this distance from the goal the point speeds up.
constexpr float kNearDistance = 2.5f;
constexpr float kSpeedUpPerSecond = 0.5f;
constexpr float kSlowDownPerSecond = 0.1f;
constexpr float kMaxSpeed = 10.0f;
/// Seconds the point waits after Rovuza leaves a machine.
constexpr float kMachineHold = 2.0f;

engine::GameObject* ReduzeHead() {
    const ReduzeLocations* anchors = hub::ReduzeLocation();
    return anchors ? anchors->Head.Get() : nullptr;
}

// Entering or inside the knitting, blueprint, memory or magnet machine; the cinematic lock is not.
bool AtAMachine(E_RovuzaCharacterStates state) {
    // The ranges rely on the numeric order of the enum, so inserting or moving states there
    // changes which ones count as machines.
    const int value = static_cast<int>(state);
    return (value >= static_cast<int>(E_RovuzaCharacterStates::EnteringKnittingMachine) &&
            value <= static_cast<int>(E_RovuzaCharacterStates::InBluePrintMachine)) ||
           (value >= static_cast<int>(E_RovuzaCharacterStates::EnteringMemoryMachine) &&
            value <= static_cast<int>(E_RovuzaCharacterStates::InMagnetMachine));
}
} // namespace

void RovuzaTarget::Reflect(engine::TypeBuilder<RovuzaTarget>& t) {
    ENGINE_FIELD(speedMultiplier);
    ENGINE_FIELD(YOffset);
    ENGINE_FIELD(delay);
}

void RovuzaTarget::Start() {
    // Starts at the head itself, so the point does not have to travel from where the scene placed
    // it.
    if (engine::GameObject* head = ReduzeHead())
        transform()->SetPosition(head->transform()->position());
    else
        LogWarning("no head anchor of Reduze to follow yet");
}

void RovuzaTarget::Update() {
    // Looked up every frame, so a head that was missing in Start is followed as soon as it exists.
    engine::GameObject* head = ReduzeHead();
    if (!head)
        return;
    if (AtAMachine(hub::CurrentRovuzaCharacterState())) {
        // Set again on each frame at a machine, so the countdown only begins once Rovuza has left.
        delay = kMachineHold;
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (delay > 0.0f) {
        delay -= dt;
        return;
    }
    // The last countdown step can overshoot: 0.01 less a dt of 0.02 leaves -0.01.
    delay = 0.0f;
    const engine::Vector3 goal = head->transform()->position() + engine::Vector3(0.0f, YOffset, 0.0f);
    const engine::Vector3 position = transform()->position();
    // Going from 1 to 3 takes 4 s far away, while easing back from 3 to 1 takes 20 s close by.
    // With dt 0.02 the blend is 0.02 at speed 1 and 0.18 at speed 3.
    if (glm::distance(position, goal) > kNearDistance)
        speedMultiplier += dt * kSpeedUpPerSecond;
    else if (speedMultiplier > 1.0f)
        speedMultiplier -= dt * kSlowDownPerSecond;
    speedMultiplier = engine::Mathf::Clamp(speedMultiplier, 0.0f, kMaxSpeed);
    transform()->SetPosition(
        engine::VectorMath::Lerp(position, goal, speedMultiplier * speedMultiplier * dt));
}

} // namespace brisal
