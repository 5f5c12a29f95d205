/*
 * Start records where the object stands, and Update moves it from there towards the target by a
 * growing fraction, but only in frames where the canvas group's alpha is exactly 0. If the group
 * becomes visible again, the move pauses and later resumes.
 */
#include "core/sequences/MoveToLinear.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"
#include "engine/ui/CanvasGroup.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MoveToLinear)

void MoveToLinear::Reflect(engine::TypeBuilder<MoveToLinear>& t) {
    ENGINE_FIELD(ObjectToMove);
    ENGINE_FIELD(ObjectToMoveTo);
    ENGINE_FIELD(ThisCanvasGroup);
    ENGINE_FIELD(smoothPos);
}

void MoveToLinear::Start() {
    if (!ObjectToMove || !ObjectToMoveTo || !ThisCanvasGroup) {
        engine::Log::Error(
            "[MoveToLinear] '{}' needs ObjectToMove, ObjectToMoveTo and ThisCanvasGroup; nothing moves",
            name());
        return;
    }
    startLocation = ObjectToMove->transform()->position();
}

void MoveToLinear::Update() {
    if (!ObjectToMove || !ObjectToMoveTo || !ThisCanvasGroup || ThisCanvasGroup->alpha() != 0.0f)
        return;
    // At the default rate 5 s give 0.5, the halfway point. moveTime grows past 1, and the clamp
    // then holds the object on the target.
    moveTime += smoothPos * engine::Time::deltaTime();
    ObjectToMove->transform()->SetPosition(engine::VectorMath::Lerp(
        startLocation, ObjectToMoveTo->transform()->position(), engine::Mathf::Clamp01(moveTime)));
}

} // namespace brisal
