/*
 * Counts the time since its first update and requests the removal of its object when destroyTime
 * is passed, skipping the request if one is already pending.
 */
#include "abilities/critters/Cri_DestroyThisTimed.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Cri_DestroyThisTimed)

void Cri_DestroyThisTimed::Reflect(engine::TypeBuilder<Cri_DestroyThisTimed>& t) {
    ENGINE_FIELD(destroyTime);
}

void Cri_DestroyThisTimed::Update() {
    time += engine::Time::deltaTime();
    if (time > destroyTime && !gameObject()->IsDestroyRequested())
        engine::Destroy(gameObject());
}

} // namespace brisal
