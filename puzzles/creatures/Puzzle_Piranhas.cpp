/*
 * Runs a jump timer that renews itself until an ability ends it. Start schedules the first
 * RandomJump, and each jump schedules the next; OnActivateAbility sets fleeing, which breaks that
 * chain, hides the obstacle and leaves the object to be destroyed after a delay.
 */
#include "puzzles/creatures/Puzzle_Piranhas.h"

#include "puzzles/pattern/PuzzleSteps.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_Piranhas)

namespace {
const engine::Name kJumps[] = {engine::Name("Jump0"), engine::Name("Jump1"), engine::Name("Jump2")};
} // namespace

void Puzzle_Piranhas::Reflect(engine::TypeBuilder<Puzzle_Piranhas>& t) {
    ENGINE_FIELD(NavMeshObstacle);
    ENGINE_FIELD(MyAnimator);
    ENGINE_FIELD(WaterSplashAudio);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(RandomJump);
}

void Puzzle_Piranhas::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    Invoke("RandomJump", static_cast<float>(engine::Random::Global().RangeInclusive(1, 2)));
}

// A jump already scheduled can still arrive between the flight and the destruction, so the flag is
// tested before anything plays or is scheduled again.
void Puzzle_Piranhas::RandomJump() {
    if (fleeing)
        return;
    engine::Random& random = engine::Random::Global();
    if (MyAnimator) {
        MyAnimator->speed = random.Range(0.8f, 1.2f);
        MyAnimator->SetTrigger(kJumps[random.Range(0, 3)]);
    }
    PuzzleSteps::PlayAt(WaterSplashAudio, transform()->position());
    Invoke("RandomJump", kJumpEvery);
}

// The flag makes a second use during the flight do nothing, so the destruction is scheduled once.
void Puzzle_Piranhas::OnActivateAbility() {
    if (fleeing)
        return;
    fleeing = true;
    LogInfo("the piranhas flee; the water is free");
    PuzzleSteps::Show(NavMeshObstacle.Get(), false);
    engine::Destroy(gameObject(), kGoneAfter);
}

} // namespace brisal
