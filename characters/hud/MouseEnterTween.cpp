/*
 * Runs a one-shot coroutine that narrows a button to about three quarters of full width, widens it
 * again and then destroys its own component.
 */
#include "characters/hud/MouseEnterTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MouseEnterTween)

void MouseEnterTween::Reflect(engine::TypeBuilder<MouseEnterTween>& t) {
    ENGINE_FIELD(TweenSpeed);
}

void MouseEnterTween::Awake() {
    StartCoroutine(Squeeze());
}

engine::Routine MouseEnterTween::Squeeze() {
    if (gameObject()->name().find("IGNORETWEEN") != std::string::npos) {
        engine::Destroy(this);
        co_return;
    }
    engine::Transform* self = transform();
    const engine::Vector3 remembered = self->localScale();
    engine::Vector3 scale = remembered;
    while (scale.x > 0.75f) {
        // At speed 5 and 0.02 s per frame each step is 0.1, so from 1.0 the width passes 0.9 and
        // 0.8 and turns round at 0.7.
        scale.x -= engine::Time::deltaTime() * TweenSpeed;
        self->SetLocalScale(scale);
        co_await engine::NextFrame();
    }
    while (scale.x < 1.0f) {
        scale.x += engine::Time::deltaTime() * TweenSpeed;
        self->SetLocalScale(scale);
        co_await engine::NextFrame();
    }
    self->SetLocalScale(engine::Vector3(remembered.x, remembered.y, 0.0f));
    engine::Destroy(this);
}

} // namespace brisal
