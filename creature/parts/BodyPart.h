#pragma once
// A body-part object of the catalogue: the animal it belongs to, the slot it fills, the abilities
// it brings, its visible mesh and its blueprint picture. Bodies carry the sockets of the arms and
// the head, legs the socket of the body; arms and heads carry the plain part.

#include "characters/fronts/ReduzeCreature.h"
#include "core/common/E_BodyPart.h"
#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
class Sprite;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

// ReduzeAbilityList is the limb's (ReduzeLimb).
class BodyPart : public ReduzeLimb {
    ENGINE_COMPONENT(BodyPart, ReduzeLimb)
public:
    /// The animal's name, the same on its five parts ("Elephant").
    std::string Name;
    /// The slot the part fills.
    E_BodyPart Type = E_BodyPart::Legs;
    /// The part's visible mesh; the builder gives it the slot's material.
    engine::Ref<engine::SkinnedMeshRenderer> SkinnedMeshRenderer;
    /// The blueprint picture shown by the knitting and blueprint machines.
    std::shared_ptr<engine::Sprite> BluePrint;

    static void Reflect(engine::TypeBuilder<BodyPart>& t);

    engine::SkinnedMeshRenderer* OnGetSkinnedMeshRenderer() const;
    const std::vector<E_ReduzeAbility>& OnGetAbilityList() const { return ReduzeAbilityList; }
};

class BodyPart_Body_I : public BodyPart {
    ENGINE_COMPONENT(BodyPart_Body_I, BodyPart)
public:
    /// Where the arms and the head hang.
    engine::Ref<engine::GameObject> Socket_LeftArm;
    engine::Ref<engine::GameObject> Socket_RightArm;
    engine::Ref<engine::GameObject> Socket_Head;

    static void Reflect(engine::TypeBuilder<BodyPart_Body_I>& t);
};

class BodyPart_Legs_I : public BodyPart {
    ENGINE_COMPONENT(BodyPart_Legs_I, BodyPart)
public:
    /// Where the body hangs.
    engine::Ref<engine::GameObject> Socket_Body;

    static void Reflect(engine::TypeBuilder<BodyPart_Legs_I>& t);
};

} // namespace brisal
