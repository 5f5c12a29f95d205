#pragma once
// The creature builder on Reduze's body object. So far the flag that tells the level loader and the
// start-up fade that Reduze's appearance is being built, and the answers about the current parts,
// which are scene objects until the builder assembles them.

#include "characters/look/E_ObjectEmotionTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class Animator;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BodyPart;
class BodyPart_Legs_I;

class CreatureController : public engine::Behaviour {
    ENGINE_COMPONENT(CreatureController, engine::Behaviour)
public:
    /// True from the start of a rebuild until its fabric textures are done.
    bool CreatingReduze = false;
    /// The current part copies.
    engine::Ref<engine::GameObject> legs;
    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::GameObject> armLeft;
    engine::Ref<engine::GameObject> armRight;
    engine::Ref<engine::GameObject> head;
    /// The emotion last given to the head's animator.
    int currentEmotionInt = -1;

    static void Reflect(engine::TypeBuilder<CreatureController>& t);

    /// The first animator of the legs, left-arm or right-arm copy (itself or below); none, with the
    /// log line "can't find legs animator", when the part has none.
    engine::Animator* GetLegsAnimator() const;
    engine::Animator* GetLarmAnimator() const;
    engine::Animator* GetRarmAnimator() const;
    /// The part component of the legs, left-arm or right-arm copy.
    BodyPart_Legs_I* GetLegsInfo() const;
    BodyPart* GetLeftArmInfo() const;
    BodyPart* GetRightArmInfo() const;
    /// A new emotion goes to the head animator's "AnimationID".
    void SetEmotion(E_ObjectEmotionTypes _emotion);
    /// The parts can be pointed at on the knitting screen: spring bones off, colliders on.
    void OnEnterKnittingMachine();
    /// Back to play: spring bones on (when the physics option allows), colliders off, Reduze no
    /// longer busy; saves his location, parts and fabrics.
    void OnExitKnittingMachine();

private:
    void ForEachPart(const std::function<void(engine::GameObject&)>& visit) const;
    /// Mesh colliders of every part on or off, their spring bones on or off.
    void SetPointable(bool pointable, bool springBones) const;
};

} // namespace brisal
