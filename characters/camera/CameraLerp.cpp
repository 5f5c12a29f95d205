/*
 * Each frame the object covers the share deltaTime times speed of the way still left, so it slows
 * as it nears the target; an empty target leaves it where it is.
 */
#include "characters/camera/CameraLerp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CameraLerp)

void CameraLerp::Reflect(engine::TypeBuilder<CameraLerp>& t) {
    ENGINE_FIELD(EndPosition).Required();
    ENGINE_FIELD(speed);
}

void CameraLerp::Update() {
    if (!EndPosition)
        return;
    transform()->SetPosition(engine::VectorMath::Lerp(transform()->position(), EndPosition->transform()->position(),
                                                      engine::Time::deltaTime() * speed));
}

} // namespace brisal
