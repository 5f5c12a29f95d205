/*
 * Runs two independent timers over the same list of eyes, one for blinking and one for glancing.
 * Creation records each eye's starting angles under the same index as the eye, and every glance is
 * added to those recorded angles, so offsets never build up. Blinking changes the y scale by a
 * step that is taken off on closing and added back on opening.
 */
#include "characters/look/EyeBlinkComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(EyeBlinkComponent)

namespace {
// Null when the eye has no child; callers then leave that eye out of the glance.
engine::Transform* FirstChild(const engine::GameObject& eye) {
    return eye.transform()->childCount() > 0 ? eye.transform()->GetChild(0) : nullptr;
}
} // namespace

void EyeBlinkComponent::Reflect(engine::TypeBuilder<EyeBlinkComponent>& t) {
    ENGINE_FIELD(Eyes);
    ENGINE_FIELD(maxEyeOffset);
    ENGINE_FIELD(TimerBlink);
    ENGINE_FIELD(TimerLookAround);
}

void EyeBlinkComponent::Awake() {
    EyesStartRotation.clear();
    for (const auto& eye : Eyes) {
        engine::Transform* child = eye ? FirstChild(*eye) : nullptr;
        // A missing eye or child still gets a zero entry, which keeps the indices of both lists in
        // step.
        EyesStartRotation.push_back(child ? child->localEulerAngles() : engine::Vector3{0.0f});
    }
}

void EyeBlinkComponent::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Random& random = engine::Random::Global();
    timerBlink += dt;
    // While the first eye is unset the timer keeps growing, so the blink comes on the first frame
    // that eye is there.
    if (timerBlink >= TimerBlink && !Eyes.empty() && Eyes.front()) {
        timerBlink = 0.0f;
        // The step comes from z, which blinking leaves alone, so both halves of a blink match: at
        // scale 1 it is about 0.67, and y goes from 1 to 0.33 and back.
        const float step = Eyes.front()->transform()->localScale().z / 1.5f;
        const float change = isEyesOpen ? -step : step;
        for (const auto& eye : Eyes)
            if (eye) {
                engine::Vector3 scale = eye->transform()->localScale();
                scale.y += change;
                eye->transform()->SetLocalScale(scale);
            }
        // isEyesOpen still holds the state before this change here, so true means the eyes have
        // just closed.
        TimerBlink = isEyesOpen ? 0.1f : random.Range(1.0f, 5.0f);
        isEyesOpen = !isEyesOpen;
    }
    timerLookAround += dt;
    if (timerLookAround >= TimerLookAround) {
        timerLookAround = 0.0f;
        TimerLookAround = random.Range(0.5f, 2.0f);
        const engine::Vector3 offset(random.Range(-maxEyeOffset, maxEyeOffset),
                                     random.Range(-maxEyeOffset, maxEyeOffset),
                                     random.Range(-maxEyeOffset, maxEyeOffset));
        for (size_t i = 0; i < Eyes.size() && i < EyesStartRotation.size(); ++i)
            if (engine::Transform* child = Eyes[i] ? FirstChild(*Eyes[i]) : nullptr)
                child->SetLocalEulerAngles(EyesStartRotation[i] + offset);
    }
}

} // namespace brisal
