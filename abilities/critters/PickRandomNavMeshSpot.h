#pragma once
// The simplest wanderer: now and then its navigation agent is sent to a random free ground spot
// around a home point. A missed probe, a taken spot or a path that does not reach leaves the
// present path until the next choice.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class PickRandomNavMeshSpot : public engine::Behaviour {
    ENGINE_COMPONENT(PickRandomNavMeshSpot, engine::Behaviour)
public:
    /// The home around which spots are drawn.
    engine::Ref<engine::GameObject> NavmeshTarget;
    engine::Ref<engine::NavMeshAgent> thisAgent;
    /// Half the side of the square in which spots are drawn.
    float MaxDistance = 20.0f;
    /// Seconds until the next choice, and the time since the last one.
    float newPosTimer = 0.0f;
    float currentNewPos = 0.0f;

    static void Reflect(engine::TypeBuilder<PickRandomNavMeshSpot>& t);

    /// One choice of spot; true when the agent took a path to it.
    bool ChooseSpot();

protected:
    void Start() override;
    void Update() override;
};

} // namespace brisal
