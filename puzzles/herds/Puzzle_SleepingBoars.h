#pragma once
// The Meadows' sleeping boars: a stamp wakes the herd, and the noise its ability object then asks
// for sends it running to a spot (saved, the blueprint shown), where boar k settles within k + 2
// units. Their agents are off while they sleep and on once Reduze comes near, also when he is near
// from the load on. At load a fled herd is gone and its blueprint shown.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;

class Puzzle_SleepingBoars : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_SleepingBoars, engine::Behaviour)
public:
    static constexpr float kLateStart = 1.0f;

    std::vector<engine::Ref<engine::Animator>> AllBoars;
    /// In the order of AllBoars.
    std::vector<engine::Ref<engine::NavMeshAgent>> AllBoarsNavmesh;
    engine::Ref<engine::GameObject> Location;
    engine::Ref<engine::GameObject> BluePrintTrigger;
    engine::Ref<engine::Collider> thisCollider;
    bool fleeing = false;
    /// Boars settled at the spot.
    int count = 0;
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Puzzle_SleepingBoars>& t);

    void OnActivateAbility(ReduzeAbility_Object* _source);
    /// Reduze came near: the boars' agents on.
    void TriggerEnter();
    /// Every boar fires `name`, each after its own short delay.
    void SetTrigger(const std::string& name);
    /// Every boar runs to `_location`.
    void Setlocation(engine::GameObject* _location);
    /// A fled herd at load: gone, the blueprint shown.
    void OnComplete();
    /// The agents off, a second in, unless Reduze is near already.
    void LateStart();

protected:
    void Start() override;
    void Update() override;

private:
    static engine::Routine SetTriggerActual(engine::Ref<engine::Animator> boar, std::string name);
    /// Boars with both an animator and an agent.
    int Boars() const;
    void Agents(bool on);

    /// Reduze came near before LateStart: it leaves the agents on.
    bool reduzeNear_ = false;
};

} // namespace brisal
