/*
 * Sends "Idle" to the vines' animators at start and, when the ability arrives, sends "Leave" and
 * hides the navigation obstacle that goes with the wall.
 */
#include "puzzles/creatures/Puzzle_VinesWall.h"

#include "abilities/markers/RovuzaAbility_Object.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_VinesWall)

void Puzzle_VinesWall::Reflect(engine::TypeBuilder<Puzzle_VinesWall>& t) {
    ENGINE_FIELD(Vines);
    ENGINE_FIELD(NavMeshObstacle);
    ENGINE_HANDLER(OnActivateAbility);
}

void Puzzle_VinesWall::Start() {
    for (const engine::Ref<engine::Animator>& vine : Vines)
        PuzzleSteps::Trigger(vine.Get(), "Idle");
}

// Keeps no record of earlier calls: a repeat sends "Leave" and hides the obstacle again.
void Puzzle_VinesWall::OnActivateAbility(RovuzaAbility_Object*) {
    LogInfo("the vines withdraw");
    for (const engine::Ref<engine::Animator>& vine : Vines)
        PuzzleSteps::Trigger(vine.Get(), "Leave");
    PuzzleSteps::Show(NavMeshObstacle.Get(), false);
}

} // namespace brisal
