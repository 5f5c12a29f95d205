/*
 * Drives an eye and its two lids by setting local angles, with one timer for the lids and one for
 * the glance. The angles are absolute, so each change replaces the last and nothing builds up.
 */
#include "characters/look/FlyerEyes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FlyerEyes)

namespace {
// Unset objects are skipped, so an eye works with a lid missing.
void SetAngles(const engine::Ref<engine::GameObject>& object, const engine::Vector3& angles) {
    if (object)
        object->transform()->SetLocalEulerAngles(angles);
}
} // namespace

void FlyerEyes::Reflect(engine::TypeBuilder<FlyerEyes>& t) {
    ENGINE_FIELD(ThisEye);
    ENGINE_FIELD(EyeLidTop);
    ENGINE_FIELD(EyeLidButtom);
    ENGINE_FIELD(TimerBlink);
    ENGINE_FIELD(EyeLidBottomDefault);
    ENGINE_FIELD(EyeLidTopDefault);
    ENGINE_FIELD(TimerLookAround);
    ENGINE_FIELD(maxEyeOffset);
}

void FlyerEyes::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Random& random = engine::Random::Global();
    timerBlink += dt;
    if (timerBlink >= TimerBlink) {
        timerBlink = 0.0f;
        // The flag tells the state before this change: open means the lids close now.
        if (isEyesOpen) {
            TimerBlink = 0.1f;
            SetAngles(EyeLidTop, {-90.0f, 180.0f, 180.0f});
            SetAngles(EyeLidButtom, {-90.0f, 0.0f, 0.0f});
        } else {
            // A whole number of seconds, 3 or 4, not a value in between.
            TimerBlink = static_cast<float>(random.RangeInclusive(3, 4));
            // Closed is -90, the same as 270, so a default of 310 opens the top lid by 40 degrees.
            SetAngles(EyeLidTop, {EyeLidTopDefault, 180.0f, 180.0f});
            SetAngles(EyeLidButtom, {EyeLidBottomDefault, 0.0f, 0.0f});
        }
        isEyesOpen = !isEyesOpen;
    }
    timerLookAround += dt;
    if (timerLookAround >= TimerLookAround) {
        timerLookAround = 0.0f;
        TimerLookAround = random.Range(0.5f, 5.0f);
        SetAngles(ThisEye, {random.Range(-maxEyeOffset, maxEyeOffset),
                            random.Range(-maxEyeOffset, maxEyeOffset), 0.0f});
    }
}

} // namespace brisal
