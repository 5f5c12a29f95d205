#pragma once
// Glides its object towards a target object, a little of the way each frame.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CameraLerp : public engine::Behaviour {
    ENGINE_COMPONENT(CameraLerp, engine::Behaviour)
public:
    /// Where the object goes; set in the scene.
    engine::Ref<engine::GameObject> EndPosition;
    /// Share of the way covered per second.
    float speed = 0.2f;

    static void Reflect(engine::TypeBuilder<CameraLerp>& t);

protected:
    void Update() override;
};

} // namespace brisal
