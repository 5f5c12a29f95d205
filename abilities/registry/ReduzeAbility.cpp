/*
 * Exposes the name and icon of both ability definitions to reflection, so that each child object
 * can carry its own values for the registry.
 */
#include "abilities/registry/ReduzeAbility.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Sprite.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ReduzeAbility)
ENGINE_REGISTER_COMPONENT(RovuzaAbility)

void ReduzeAbility::Reflect(engine::TypeBuilder<ReduzeAbility>& t) {
    ENGINE_FIELD(Name);
    ENGINE_FIELD(Icon);
}

void RovuzaAbility::Reflect(engine::TypeBuilder<RovuzaAbility>& t) {
    ENGINE_FIELD(Name);
    ENGINE_FIELD(Icon);
}

} // namespace brisal
