#include "characters/look/RollingEyesController.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(RollingEyesController)

void RollingEyesController::Reflect(engine::TypeBuilder<RollingEyesController>& t) {
    ENGINE_FIELD(RollingEyes).Required();
    ENGINE_FIELD(EyesAnimationTime);
}

void RollingEyesController::Start() {
    if (!RollingEyes)
        return;
    for (float start : EyesAnimationTime) {
        engine::GameObject* copy = engine::Instantiate(RollingEyes.Get(), transform());
        copy->transform()->SetLocalPosition(engine::Vector3{0.0f});
        auto* animator = copy->GetComponentInChildren<engine::Animator>();
        if (!animator) {
            LogError("the RollingEyes copy has no Animator; it stays still");
            continue;
        }
        animator->speed = 1.0f;
        animator->Play("RollingEye", 0, start);
    }
}

} // namespace brisal
