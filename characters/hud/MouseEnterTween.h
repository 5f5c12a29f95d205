#pragma once
// A short squeeze of a button when the pointer or the controller's selection reaches it: added to
// the button for the occasion, it narrows the button and widens it back, then removes itself.
// Objects named with "IGNORETWEEN" never squeeze.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MouseEnterTween : public engine::Behaviour {
    ENGINE_COMPONENT(MouseEnterTween, engine::Behaviour)
public:
    /// Width change per second.
    float TweenSpeed = 5.0f;

    static void Reflect(engine::TypeBuilder<MouseEnterTween>& t);

protected:
    void Awake() override;

private:
    engine::Routine Squeeze();
};

} // namespace brisal
