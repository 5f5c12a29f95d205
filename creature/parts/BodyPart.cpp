#include "creature/parts/BodyPart.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(BodyPart)
ENGINE_REGISTER_COMPONENT(BodyPart_Legs_I)

void BodyPart::Reflect(engine::TypeBuilder<BodyPart>& t) {
    ENGINE_FIELD(ReduzeAbilityList);
}

void BodyPart_Legs_I::Reflect(engine::TypeBuilder<BodyPart_Legs_I>&) {}

} // namespace brisal
