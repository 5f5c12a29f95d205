#pragma once
// A lizard group: no leader; every lizard roams around the controller, never resting.

#include "abilities/critters/WandererRules.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Critter_Lizard;

class Lizard_Controller : public engine::Behaviour {
    ENGINE_COMPONENT(Lizard_Controller, engine::Behaviour)
public:
    /// How far (on each axis) the lizards roam from the controller.
    float AllowedPackDistance = 20.0f;
    std::vector<engine::Ref<engine::GameObject>> LiardList;
    /// The lizards actually set up.
    std::vector<engine::Ref<Critter_Lizard>> finalLizardList;

    static void Reflect(engine::TypeBuilder<Lizard_Controller>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    wander::MeshCensus census_;
};

} // namespace brisal
