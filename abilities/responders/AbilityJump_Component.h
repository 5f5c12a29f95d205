#pragma once
// A jump across a gap: when the jump marker fires Reduze walks to the start point, and on arrival
// the hub jumps him to the end point. At its first frame the spot settles onto the ground below.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AbilityJump_Component : public engine::Behaviour {
    ENGINE_COMPONENT(AbilityJump_Component, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> JumpStartPoint;
    engine::Ref<engine::GameObject> JumpEndPoint;

    static void Reflect(engine::TypeBuilder<AbilityJump_Component>& t);

    /// Reduze is at the start point: he faces along it and the hub jumps him across.
    void OnTriggerAbility();
    /// The jump marker fired: Reduze walks to the start point.
    void OnActivateAbility(engine::Component* _marker);

protected:
    void Start() override;
};

} // namespace brisal
