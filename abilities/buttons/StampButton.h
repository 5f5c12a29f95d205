#pragma once
// A button in the world that Reduze presses by stamping: its animator stays off until the stamp
// marker on the same object fires, then plays the press.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;

class StampButton : public engine::Behaviour {
    ENGINE_COMPONENT(StampButton, engine::Behaviour)
public:
    engine::Ref<engine::Animator> StampAnimation;

    static void Reflect(engine::TypeBuilder<StampButton>& t);

    /// A second after the first frame: the animator goes off, once it has posed the button.
    void LateStart();
    /// The stamp marker fired: the button is pressed.
    void OnActivateAbility(ReduzeAbility_Object* _marker);

protected:
    void Start() override;
};

} // namespace brisal
