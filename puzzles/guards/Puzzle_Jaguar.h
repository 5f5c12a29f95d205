#pragma once
// The Jungle's jaguar guards the way past a giant monkey. While Reduze is in its volume it acts
// on the nearest of three, in this order each frame: the giant monkey within 5 units (attacked:
// the monkey flees and the way is free, saved), Reduze within 10 (followed when camouflaged,
// else attacked: he runs off, with a 5 s shot), the first walking monkey within 5 (attacked: it
// flees). It attacks at most once every 4 s. Small monkeys walk past every 8 to 11 s. At load a
// freed way shows the giant monkey fleeing once more.

#include "core/common/E_AllFabrics.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_Jaguar : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Jaguar, engine::Behaviour)
public:
    static constexpr float kMonkeyReach = 5.0f;
    static constexpr float kReduzeReach = 10.0f;
    static constexpr float kTurnRate = 4.0f;
    static constexpr float kScaredShot = 5.0f;
    static constexpr float kFollowCap = 10.0f;
    static constexpr float kGiantFleeSpeed = 8.0f;
    static constexpr float kRemoveDelay = 8.0f;
    static constexpr float kFleeSpeed = 9.0f;

    E_AllFabrics FabricNeeded = E_AllFabrics::Simple1;
    engine::Ref<engine::NavMeshAgent> JaguarNavMesh;
    engine::Ref<engine::Animator> JaguarAnimations;
    engine::Ref<engine::GameObject> RestLocation;
    engine::Ref<engine::GameObject> targetToFollow;
    engine::Ref<engine::NavMeshAgent> GiantMonkey;
    engine::Ref<engine::Animator> GiantMonkeyAnimations;
    engine::Ref<engine::GameObject> GiantMonkeyFleePoint;
    engine::Ref<engine::GameObject> NavmeshObstacle;
    std::vector<engine::Ref<engine::NavMeshAgent>> MonkeyWalking;
    std::vector<engine::Ref<engine::Animator>> MonkeyWalkingAnimations;
    engine::Ref<engine::GameObject> MonkeyWalkStartPoint;
    engine::Ref<engine::GameObject> MonkeyWalkEndPoint;
    engine::Ref<engine::GameObject> MonkeyWalksFleePoint;
    int currentMonkeyWalking = 0;
    engine::Ref<engine::GameObject> ReduzeGoToLocationScared;
    engine::Ref<engine::GameObject> CameraStatic;
    std::shared_ptr<engine::AudioClip> Roar;
    std::shared_ptr<engine::AudioClip> MonkeyScream;

    float newRandomMonkeyTime = 8;
    float currentRandomMonkeyTime = 0;
    float newRandomTime = 0;
    float currentRandomTime = 0;
    float scareTimeout = 4.0f;
    float currentScareTimeout = 0;
    bool isEnabled = false;
    bool moving = false;
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Puzzle_Jaguar>& t);

    /// The jaguar has attacked the giant monkey: it flees, the way is free (saved).
    void OnComplete();
    /// The next walking monkey walks past.
    void NewRandomMonkey();
    void JaguarRandomSpeed();
    void RemoveGiantMonkey();
    void TriggerEnter();
    void TriggerExit();

protected:
    void Start() override;
    void Update() override;

private:
    void Guard(float seconds);
    void Attack();
    void TurnTowards(const engine::Vector3& point, float seconds);
    /// The walking monkeys that have an animator to go with them.
    int WalkingCount() const;
    bool Near(const engine::GameObject* other, float reach) const;
};

} // namespace brisal
