/*
 * Turns the leg each frame through three phases about Z: forward while its local Z angle is above
 * 1 degree, then a pause, then backwards for good. X and Y keep turning in all three. ZComplete
 * marks the last phase, and TakeRovuza runs once, on the frame that sets it.
 */
#include "abilities/story/RotateDeathLeg.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(RotateDeathLeg)

namespace {
constexpr float kWaitUntil = 4.0f;
constexpr engine::Vector3 kAxisX{1, 0, 0};
constexpr engine::Vector3 kAxisY{0, 1, 0};
constexpr engine::Vector3 kAxisZ{0, 0, 1};

/// An angle in degrees brought into [0, 360).
float Wrapped(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}
} // namespace

void RotateDeathLeg::Reflect(engine::TypeBuilder<RotateDeathLeg>& t) {
    ENGINE_FIELD(rotationSpeedX);
    ENGINE_FIELD(rotationSpeedY);
    ENGINE_FIELD(rotationSpeedZ);
    ENGINE_FIELD(AxisX);
    ENGINE_FIELD(AxisY);
    ENGINE_FIELD(AxisZ);
    ENGINE_FIELD(Rovuza);
}

void RotateDeathLeg::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform* leg = transform();
    if (AxisX)
        leg->Rotate(kAxisX, rotationSpeedX * dt);
    if (AxisY)
        leg->Rotate(kAxisY, rotationSpeedY * dt);
    // Wrapped so that a negative angle still counts as under way: -30 becomes 330, above 1.
    const float z = Wrapped(leg->localEulerAngles().z);
    if (AxisZ && !ZComplete && z > 1.0f && z < 360.0f) {
        leg->Rotate(kAxisZ, rotationSpeedZ * dt);
        return;
    }
    // AxisZ is not asked here, so a leg that never turned forward about Z turns back too.
    if (ZComplete) {
        leg->Rotate(kAxisZ, -rotationSpeedZ * dt);
        return;
    }
    // The forward turn returns before this, so the pause starts after it: 2 units a second pass 4
    // after 2 s.
    Wait += 2.0f * dt;
    if (Wait > kWaitUntil) {
        ZComplete = true;
        TakeRovuza();
        leg->Rotate(kAxisZ, -rotationSpeedZ * dt);
    }
}

void RotateDeathLeg::TakeRovuza() {
    if (Rovuza) {
        Rovuza->transform()->SetParent(transform(), true);
        return;
    }
    if (!reportedNoRovuza_) {
        reportedNoRovuza_ = true;
        LogError("field 'Rovuza' is not set; the leg turns without taking anything along");
    }
}

} // namespace brisal
