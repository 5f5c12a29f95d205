#pragma once
// A whale breaches once per load when Reduze comes near (by the pulse or by touching its volume),
// whichever comes first; after the jump the whale is set back to its place under its parent.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class WhaleCinematic : public engine::Behaviour {
    ENGINE_COMPONENT(WhaleCinematic, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> Whale;
    /// Triggers "Water" and "Tail".
    engine::Ref<engine::Animator> WhaleAnimation;
    engine::Ref<engine::Animator> WhaleAnimation2;
    float JumpTweenTime = 2.0f;

    // Run time.
    float currentJumpTween = 0.0f;
    bool oneTimeOnly = false;
    bool jumping = false;

    static void Reflect(engine::TypeBuilder<WhaleCinematic>& t);

    void TriggerEnter(engine::GameObject* other);
    /// A physics contact with its trigger volume.
    void OnTriggerEnter(engine::Collider* other);

protected:
    void Update() override;

private:
    void Breach();
};

} // namespace brisal
