/*
 * Each frame measures the gap to the target, steps by a share of it and then turns the duck to
 * face the target, so the step comes before the new heading is set.
 */
#include "abilities/birds/Duck_02_Follow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Duck_02_Follow)

void Duck_02_Follow::Reflect(engine::TypeBuilder<Duck_02_Follow>& t) {
    ENGINE_FIELD(Target);
}

void Duck_02_Follow::Start() {
    if (!Target)
        LogError("field Target: nothing to follow; the duck stays where it is");
}

void Duck_02_Follow::Update() {
    const engine::GameObject* target = Target.Get();
    if (!target)
        return;
    engine::Transform* self = transform();
    distance = engine::VectorMath::Distance(self->position(), target->transform()->position());
    // At a distance of 2 the step is 0.02. Within kNear the duck neither moves nor turns, so
    // LookAt is not asked for a direction between two points that coincide.
    if (distance > kNear) {
        // A hundredth of the way each frame: the duck slows as it closes in.
        self->Translate(engine::Vector3(0.0f, 0.0f, distance / 100.0f));
        self->LookAt(target->transform());
    }
}

} // namespace brisal
