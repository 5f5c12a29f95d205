/*
 * Steps a sleeper through four poses and opens and closes the obstacles to match. The activation
 * handlers share Wake, which advances currentAnimation and then has CheckAnimation block
 * everything, set the animator and schedule the PositionN handler that frees the pose's paths.
 */
#include "puzzles/sloth/Puzzle_Sloth.h"

#include "puzzles/melody/MelodyVoice.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_Sloth)

void Puzzle_Sloth::Reflect(engine::TypeBuilder<Puzzle_Sloth>& t) {
    ENGINE_FIELD(MyAnimator);
    ENGINE_FIELD(Obstacle_LegLeft);
    ENGINE_FIELD(Obstacle_LegRight);
    ENGINE_FIELD(Obstacle_ArmLeft);
    ENGINE_FIELD(Obstacle_ArmRight);
    ENGINE_FIELD(WakeUpSamples);
    ENGINE_HANDLER(PlayRandomAudio);
    ENGINE_HANDLER(CheckAnimation);
    ENGINE_HANDLER(Position0);
    ENGINE_HANDLER(Position1);
    ENGINE_HANDLER(Position2);
    ENGINE_HANDLER(Position3);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnActivateAbilitySing1);
    ENGINE_HANDLER(OnActivateAbilitySing2);
    ENGINE_HANDLER(OnActivateAbilitySing3);
}

void Puzzle_Sloth::Block(const engine::Ref<engine::GameObject>& obstacle, bool blocked) {
    if (obstacle)
        obstacle->SetActive(blocked);
}

// Matches the resting pose 0, which frees the left arm alone.
void Puzzle_Sloth::Start() {
    Block(Obstacle_ArmLeft, false);
}

void Puzzle_Sloth::PlayRandomAudio() {
    // The draw does not depend on the list's length: with two clips, 0 and 1 play and the four
    // draws from 2 to 5 stay silent.
    const int index = engine::Random::Global().Range(0, kClipDraws);
    if (index < static_cast<int>(WakeUpSamples.size()))
        MelodyVoice::PlayAt(WakeUpSamples[static_cast<size_t>(index)], gameObject());
}

void Puzzle_Sloth::CheckAnimation() {
    Block(Obstacle_LegLeft, true);
    Block(Obstacle_LegRight, true);
    Block(Obstacle_ArmLeft, true);
    Block(Obstacle_ArmRight, true);
    // Indexed by currentAnimation, not by pose, hence the shifted order: index 0 holds Position1
    // and index 3 holds Position0. The index must stay within 0 to 3.
    static const char* const kPoses[] = {"Position1", "Position2", "Position3", "Position0"};
    const int pose = (currentAnimation + 1) % 4;
    if (MyAnimator)
        MyAnimator->SetInteger("Position", pose);
    LogInfo("pose {}", pose);
    // The paths stay blocked for 4 s while the animator changes pose.
    Invoke(kPoses[currentAnimation], kPoseDelay);
}

void Puzzle_Sloth::Position0() {
    Block(Obstacle_ArmLeft, false);
}

void Puzzle_Sloth::Position1() {
    Block(Obstacle_LegLeft, false);
    Block(Obstacle_ArmLeft, false);
}

void Puzzle_Sloth::Position2() {
    Block(Obstacle_LegRight, false);
    Block(Obstacle_ArmRight, false);
}

void Puzzle_Sloth::Position3() {
    Block(Obstacle_LegLeft, false);
    Block(Obstacle_ArmRight, false);
}

void Puzzle_Sloth::Wake() {
    PlayRandomAudio();
    // Advances before CheckAnimation reads it. The first wake turns 3 into 0, which gives pose 1
    // and schedules Position1.
    currentAnimation = (currentAnimation + 1) % 4;
    CheckAnimation();
}

void Puzzle_Sloth::OnActivateAbility(engine::Component*) {
    Wake();
}

void Puzzle_Sloth::OnActivateAbilitySing1(engine::Component*) {
    Wake();
}

void Puzzle_Sloth::OnActivateAbilitySing2(engine::Component*) {
    Wake();
}

void Puzzle_Sloth::OnActivateAbilitySing3(engine::Component*) {
    Wake();
}

} // namespace brisal
