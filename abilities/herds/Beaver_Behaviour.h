#pragma once
// One beaver: it roams like a sheep (no culling, no distance rule, no chatter). A resting beaver
// that Reduze stays near turns to face him, plays "ScareAway" and shouts, and turns towards him
// for 2 s instead of choosing destinations.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Beaver_Controller;

class Beaver_Behaviour : public engine::Behaviour {
    ENGINE_COMPONENT(Beaver_Behaviour, engine::Behaviour)
public:
    engine::Ref<engine::Animator> animator;
    float ObjectMaxSpeed = 12.0f;
    float MaxChangeFreq = 10.0f;
    float randomSpeed = 0.0f;
    float randomChangeFreq = 0.0f;
    float currentChangeFreq = 0.0f;
    float updateFreq = 0.02f;
    float currentUpdateFreq = 0.0f;
    engine::Ref<Beaver_Controller> myController;
    engine::Ref<engine::NavMeshAgent> agent;
    std::shared_ptr<engine::AudioClip> BeaverShout;
    /// Turned towards Reduze at a shout; the beaver eases its own rotation towards it.
    engine::Ref<engine::GameObject> RotationGrab;
    /// Time since the beaver began to turn to Reduze; 2 or more means not turning.
    float rotatetoReduzetime = 2.0f;

    static void Reflect(engine::TypeBuilder<Beaver_Behaviour>& t);

    void AttachControllerToBeaver(Beaver_Controller* controller);
    /// A destination near the colony's centre.
    void SetNavMesh();
    /// A new speed (a rest one time in six by default) and the time to the next change.
    void ChangeSpeed();
    /// Reduze still near: a resting beaver that is not turning shouts at him.
    void Trigger();

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
