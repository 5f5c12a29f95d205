/*
 * Registers the three part components and binds their serialized field names to members; the body
 * and the legs list only the sockets they add to the plain part.
 */
#include "creature/parts/BodyPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Sprite.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(BodyPart)
ENGINE_REGISTER_COMPONENT(BodyPart_Body_I)
ENGINE_REGISTER_COMPONENT(BodyPart_Legs_I)

void BodyPart::Reflect(engine::TypeBuilder<BodyPart>& t) {
    ENGINE_FIELD(Name);
    ENGINE_FIELD(Type);
    // Declared in ReduzeLimb, but listed here among the part's own fields; BodyPartDatabase reads
    // it for the abilities a part brings.
    ENGINE_FIELD(ReduzeAbilityList);
    ENGINE_FIELD(SkinnedMeshRenderer);
    ENGINE_FIELD(BluePrint);
}

engine::SkinnedMeshRenderer* BodyPart::OnGetSkinnedMeshRenderer() const {
    return SkinnedMeshRenderer.Get();
}

void BodyPart_Body_I::Reflect(engine::TypeBuilder<BodyPart_Body_I>& t) {
    ENGINE_FIELD(Socket_LeftArm);
    ENGINE_FIELD(Socket_RightArm);
    ENGINE_FIELD(Socket_Head);
}

void BodyPart_Legs_I::Reflect(engine::TypeBuilder<BodyPart_Legs_I>& t) {
    ENGINE_FIELD(Socket_Body);
}

} // namespace brisal
