#pragma once
// A wall of vines that withdraws before Rovuza's ability. It saves nothing itself: Rovuza's
// ability object saves its own activation and sends the ability again at load, which opens the
// wall again.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Animator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class RovuzaAbility_Object;

class Puzzle_VinesWall : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_VinesWall, engine::Behaviour)
public:
    /// Triggers "Idle" and "Leave".
    std::vector<engine::Ref<engine::Animator>> Vines;
    engine::Ref<engine::GameObject> NavMeshObstacle;

    static void Reflect(engine::TypeBuilder<Puzzle_VinesWall>& t);

    void OnActivateAbility(RovuzaAbility_Object* _marker);

protected:
    void Start() override;
};

} // namespace brisal
