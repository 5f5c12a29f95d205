#pragma once
// A shake request that scene data can trigger: always the main camera's standard shake of 1 s.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CameraShake : public engine::Behaviour {
    ENGINE_COMPONENT(CameraShake, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<CameraShake>& t);

    /// Shakes the main camera as OnShake(1) does, whatever the arguments.
    void OnShakeCamera(float amount, float duration);
    /// The form a scene's message can call (one argument), ignored as well.
    void OnShakeCamera(float amount);
};

} // namespace brisal
