#include "abilities/markers/RovuzaAbility_Object.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(RovuzaAbility_Object)

void RovuzaAbility_Object::Reflect(engine::TypeBuilder<RovuzaAbility_Object>& t) {
    ENGINE_FIELD(AbilityNeeded);
    ENGINE_FIELD(IsReady);
    ENGINE_FIELD(Secret);
    ENGINE_FIELD(AutoReset);
    ENGINE_FIELD(TimeOutTime);
    ENGINE_FIELD(SavePlayerLocation);
}

} // namespace brisal
