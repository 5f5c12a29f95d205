#pragma once
// A duck that swims after another object (the duck ahead of it in the line).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Duck_02_Follow : public engine::Behaviour {
    ENGINE_COMPONENT(Duck_02_Follow, engine::Behaviour)
public:
    /// What it follows.
    engine::Ref<engine::GameObject> Target;
    /// Distance to it at the last frame.
    float distance = 0.0f;

    /// Nearer than this the duck stops swimming.
    static constexpr float kNear = 0.25f;

    static void Reflect(engine::TypeBuilder<Duck_02_Follow>& t);

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
