#pragma once
// Ends the life of a positional sound's object after its clip.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AutoDestroy : public engine::Behaviour {
    ENGINE_COMPONENT(AutoDestroy, engine::Behaviour)
public:
    /// Handlers "OnSetup" (float) and "DestroySelf".
    static void Reflect(engine::TypeBuilder<AutoDestroy>& t);

    /// Destroys this component's object `_time` seconds of scaled time from now.
    void OnSetup(float _time);
    /// Destroys the object now (end of frame).
    void DestroySelf();
};

} // namespace brisal
