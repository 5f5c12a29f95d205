/*
 * Registers the look-at marker and its three settings, which the look-at controller reads when
 * choosing a target.
 */
#include "characters/look/ReduzeLookAtComponent.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ReduzeLookAtComponent)

void ReduzeLookAtComponent::Reflect(engine::TypeBuilder<ReduzeLookAtComponent>& t) {
    ENGINE_FIELD(ObjectEmotionType);
    ENGINE_FIELD(Priority);
    ENGINE_FIELD(ForceLookat);
}

} // namespace brisal
