#pragma once
// A swarm source: every `createTimeIntervals` seconds it creates a copy of one of its templates,
// picked at random, at its own place with a random offset and turn, until `stopAfter` seconds
// have passed (never when that is zero or less). At most one copy per frame.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Cri_ContinuousPrefabGenerator : public engine::Behaviour {
    ENGINE_COMPONENT(Cri_ContinuousPrefabGenerator, engine::Behaviour)
public:
    /// The templates; kept switched off in the scene, each copy is switched on.
    std::vector<engine::Ref<engine::GameObject>> createThese;
    /// Seconds between two creations.
    float createTimeIntervals = 1.0f;
    /// Seconds after which creation stops for good; zero or less means never.
    float stopAfter = -1.0f;
    float time = 0.0f;
    float totalTime = 0.0f;
    bool stop = false;
    /// The last copy made.
    engine::Ref<engine::GameObject> justCreated;
    /// Copies become children of the generator.
    bool parentUnderCreator = false;
    /// Random offset range on each of the copy's own axes.
    float x_rnd = 0.0f;
    float y_rnd = 0.0f;
    float z_rnd = 0.0f;
    /// Random turn range about each of the copy's own axes, in degrees.
    float x_rot_rnd = 0.0f;
    float y_rot_rnd = 0.0f;
    float z_rot_rnd = 0.0f;

    static void Reflect(engine::TypeBuilder<Cri_ContinuousPrefabGenerator>& t);

    /// Makes one copy of a random template; none (and no error) when the list holds no template.
    engine::GameObject* Create();

protected:
    void Update() override;
};

} // namespace brisal
