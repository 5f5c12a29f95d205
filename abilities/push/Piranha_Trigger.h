#pragma once
// Closes the ways by the piranha water: when Reduze first comes near, every listed navigation
// obstacle is switched on, so he cannot walk back through the water.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
class NavMeshObstacle;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Piranha_Trigger : public engine::Behaviour {
    ENGINE_COMPONENT(Piranha_Trigger, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::NavMeshObstacle>> AllObstacles;

    static void Reflect(engine::TypeBuilder<Piranha_Trigger>& t);

    /// From the proximity pulse: every obstacle goes on.
    void TriggerEnter(engine::GameObject* _other);

protected:
    void Start() override;

private:
    bool closed_ = false;
};

} // namespace brisal
