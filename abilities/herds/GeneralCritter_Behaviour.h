#pragma once
// One animal of a general herd: it walks to a random ground point near its herd's centre (a
// complete or partial path), pausing 1 to `ChangeLocationFrequency` seconds between destinations,
// plays "Walk" or "Run" by its speed, an idle while it stands, and stands facing Reduze while he
// is near. Out of view its animator and agent are off and it chooses no destination.

#include "engine/core/Component.h"
#include "engine/core/Name.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/navigation/NavMeshTypes.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class GeneralCritter_Controller;

class GeneralCritter_Behaviour : public engine::Behaviour {
    ENGINE_COMPONENT(GeneralCritter_Behaviour, engine::Behaviour)
public:
    /// Upper bound of the pause between destinations.
    float ChangeLocationFrequency = 20.0f;
    float MinimumWalkSpeed = 1.0f;
    float MaximumWalkSpeed = 2.0f;
    /// Agent speeds above this play "Run", others "Walk".
    float WhenRun = 1.5f;
    /// Playback speed per unit of velocity.
    float WalkAnimatorMultiplier = 1.0f;
    float RunAnimatorMultiplier = 1.0f;
    /// Reduze is near (set by GeneralCritter_Trigger).
    bool isTriggered = false;
    float animatorMultiplier = 1.0f;
    float currentChangeFreq = 0.0f;
    float randomChangeFreq = 10.0f;
    engine::Ref<GeneralCritter_Controller> myController;
    engine::Ref<engine::NavMeshAgent> ThisAgent;
    engine::Ref<engine::Animator> ThisAnimator;
    /// The last path computed.
    engine::NavMeshPath navMeshPath;
    engine::Vector3 lastPosition{0.0f};
    engine::Vector3 position{0.0f};
    engine::Vector3 direction{0.0f};
    engine::Ref<engine::Renderer> thisRenderer;

    static void Reflect(engine::TypeBuilder<GeneralCritter_Behaviour>& t);

    /// Layer, animator and agent set up, and a first destination at once.
    void AttachController(GeneralCritter_Controller* controller);
    /// A destination near the herd's centre; none while Reduze is more than 200 away.
    void OnSetNavMesh();
    /// Walks to the ground under `_targetDestination` when a path (even a partial one) leads there;
    /// otherwise another destination is chosen 0.1 s later.
    void SetDestination(const engine::Vector3& _targetDestination);

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateAnimator();
    void UpdateFacing();
    /// The clip playing on the animator's first layer, looked up again only when its state changes.
    const std::string& PlayingClip();

    engine::Name clipState_;
    std::string clipName_;
};

} // namespace brisal
