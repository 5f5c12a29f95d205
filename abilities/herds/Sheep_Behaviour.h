#pragma once
// One sheep: it alternates between walking to a random point near its herd's centre at a random
// speed and resting, deciding at most once per `updateFreq`. Out of view it switches its animator
// and agent off and does nothing; with Reduze far away it chooses no new destination.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Sheep_Controller;

class Sheep_Behaviour : public engine::Behaviour {
    ENGINE_COMPONENT(Sheep_Behaviour, engine::Behaviour)
public:
    engine::Ref<engine::Animator> animator;
    float ObjectMaxSpeed = 12.0f;
    float MaxChangeFreq = 10.0f;
    /// The present speed.
    float randomSpeed = 0.0f;
    /// Seconds until the next change, and the time stamp of the last one.
    float randomChangeFreq = 0.0f;
    float currentChangeFreq = 0.0f;
    /// Decisions at most this often, and the time stamp of the last tick.
    float updateFreq = 0.02f;
    float currentUpdateFreq = 0.0f;
    engine::Ref<Sheep_Controller> myController;
    /// The own navigation agent.
    engine::Ref<engine::NavMeshAgent> agent;
    /// To Reduze, at the last destination.
    float distance = 0.0f;
    engine::Ref<engine::Renderer> thisRenderer;
    /// Culling starts with the first destination.
    bool enableCulling = false;

    static void Reflect(engine::TypeBuilder<Sheep_Behaviour>& t);

    /// Keeps the controller, switches the own agent on and chooses a destination 0.1 s later.
    void AttachControllerToSheep(Sheep_Controller* controller);
    /// A destination near the herd's centre; none while Reduze is more than 200 away.
    void SetNavMesh();
    /// Chatter, then a new speed (a rest one time in six by default) and the time to the next.
    void ChangeSpeed();

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
