#include "abilities/markers/ReduzeAbility_Object.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ReduzeAbility_Object)

void ReduzeAbility_Object::Reflect(engine::TypeBuilder<ReduzeAbility_Object>& t) {
    ENGINE_FIELD(AbilityNeeded);
    ENGINE_FIELD(IsReady);
    ENGINE_FIELD(Secret);
    ENGINE_FIELD(AutoReset);
    ENGINE_FIELD(TimeOutTime);
}

} // namespace brisal
