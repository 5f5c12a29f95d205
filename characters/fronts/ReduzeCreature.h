#pragma once
// Reduze's body as the hub, his movement, his look and the HUD use it: the creature builder and
// the body parts live with the machines above this folder and derive from these component types,
// which the characters find on Reduze's body object and its part copies.

#include "characters/look/E_ObjectEmotionTypes.h"
#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Animator;
}

namespace brisal {

/// One worn part copy, as the limbs' animations read it.
class ReduzeLimb : public engine::Behaviour {
    ENGINE_COMPONENT(ReduzeLimb, engine::Behaviour)
public:
    /// The abilities this part brings.
    std::vector<E_ReduzeAbility> ReduzeAbilityList;

protected:
    // Only the parts' own components are made: this type names no component in the data.
    ReduzeLimb() = default;
};

class ReduzeCreature : public engine::Behaviour {
    ENGINE_COMPONENT(ReduzeCreature, engine::Behaviour)
public:
    /// The current head copy.
    engine::Ref<engine::GameObject> head;
    /// True from the start of a build until its dressing has Reduze ready.
    bool CreatingReduze = false;

    /// The parts can be pointed at on the knitting screen.
    virtual void OnEnterKnittingMachine() = 0;
    /// Back to play; saves his location, parts and fabrics.
    virtual void OnExitKnittingMachine() = 0;
    /// The first animator of the legs, left-arm or right-arm copy.
    virtual engine::Animator* GetLegsAnimator() const = 0;
    virtual engine::Animator* GetLarmAnimator() const = 0;
    virtual engine::Animator* GetRarmAnimator() const = 0;
    /// The part of the legs, left-arm or right-arm copy.
    virtual ReduzeLimb* LegsLimb() const = 0;
    virtual ReduzeLimb* LeftArmLimb() const = 0;
    virtual ReduzeLimb* RightArmLimb() const = 0;
    /// A new emotion goes to the head's animator.
    virtual void SetEmotion(E_ObjectEmotionTypes _emotion) = 0;
};

} // namespace brisal
