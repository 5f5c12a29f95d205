#pragma once
// One lizard: always on the move around its group's controller at a new speed (4 up to its top
// speed) every 1 to `MaxChangeFreq` seconds and on each arrival. Reduze's ability on its marker
// stuns it for 5 s ("Idle", speed 0), then it walks on ("Walk").

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Lizard_Controller;

class Critter_Lizard : public engine::Behaviour {
    ENGINE_COMPONENT(Critter_Lizard, engine::Behaviour)
public:
    engine::Ref<engine::Animator> animator;
    float ObjectMaxSpeed = 12.0f;
    float MaxChangeFreq = 10.0f;
    engine::Ref<Lizard_Controller> myController;
    engine::Ref<engine::NavMeshAgent> agent;
    float randomSpeed = 0.0f;
    float randomChangeFreq = 0.0f;
    float currentChangeFreq = 0.0f;
    float updateFreq = 0.02f;
    float currentUpdateFreq = 0.0f;
    bool stunned = false;

    static void Reflect(engine::TypeBuilder<Critter_Lizard>& t);

    void AttachToLizard(Lizard_Controller* controller);
    /// A destination around the controller.
    void SetNavMesh();
    void ChangeSpeed();
    /// Stunned by Reduze's ability (the marker's argument is not used).
    void OnActivateAbility();
    /// The stun is over.
    void Continue();

protected:
    void Update() override;
};

} // namespace brisal
