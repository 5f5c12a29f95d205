/*
 * Drives one nav mesh agent round the course and ends the race on the second side path. Start
 * checks the paths and sets the first destination. Each Update then lets the course's timer draw a
 * speed, matches the rolling animation and sound to the real velocity, and asks the course whether
 * to head on or finish. valid_ gates both Update and OnComplete, so neither runs on a course that
 * failed its check. The blocked flags come from outside and are only handed on to the course.
 */
#include "puzzles/races/Puzzle_ArmadilloRace.h"

#include "core/sound/LoopingAudioArea.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_ArmadilloRace)

namespace {
const RaceCourse::Rules kRules{Puzzle_ArmadilloRace::kCameraRange, Puzzle_ArmadilloRace::kRejoinAt, 18, 24};
const engine::Name kRoll("Roll");
const engine::Name kStopRoll("StopRoll");
const engine::Name kSpeed("Speed");
} // namespace

void Puzzle_ArmadilloRace::Reflect(engine::TypeBuilder<Puzzle_ArmadilloRace>& t) {
    ENGINE_FIELD(ArmadilloNavMesh);
    ENGINE_FIELD(ArmadilloAnimations);
    ENGINE_FIELD(ArmadilloNavMeshLocations);
    ENGINE_FIELD(SidePathLocation1);
    ENGINE_FIELD(ArmadilloNavMeshLocationsSidePath1);
    ENGINE_FIELD(SidePathLocation2);
    ENGINE_FIELD(ArmadilloNavMeshLocationsSidePath2);
    ENGINE_FIELD(CameraPos1);
    ENGINE_FIELD(CameraPos2);
    ENGINE_FIELD(RollLoopAudio);
    ENGINE_FIELD(path1Blocked);
    ENGINE_FIELD(path2Blocked);
    ENGINE_HANDLER(OnPath1Blocked);
    ENGINE_HANDLER(OnPath2Blocked);
    ENGINE_HANDLER(OnComplete);
}

// The values are matched by position. Both fork indexes are plain ints and the three paths share
// one type, so a swapped pair would still compile.
RaceCourse::Paths Puzzle_ArmadilloRace::Paths() {
    return {ArmadilloNavMeshLocations,
            SidePathLocation1,
            ArmadilloNavMeshLocationsSidePath1,
            SidePathLocation2,
            ArmadilloNavMeshLocationsSidePath2,
            CameraPos1.Get(),
            CameraPos2.Get()};
}

void Puzzle_ArmadilloRace::Start() {
    if (!ArmadilloNavMesh) {
        LogError("field 'ArmadilloNavMesh' is not set; the armadillo does not race");
        return;
    }
    valid_ = RaceCourse::Check(*this, ArmadilloNavMesh->gameObject()->name().c_str(), Paths(), kRules);
    if (!valid_)
        return;
    if (PuzzleSteps::Load(*this)) {
        // Read as complete: the replay puts the racer at the finish without a second finish.
        isComplete = true;
        LogInfo("loaded complete");
        OnComplete();
        return;
    }
    HeadFor();
}

void Puzzle_ArmadilloRace::OnPath1Blocked(bool _value) {
    path1Blocked = _value;
    LogInfo("path 1 {}", _value ? "blocked" : "free");
}

void Puzzle_ArmadilloRace::OnPath2Blocked(bool _value) {
    path2Blocked = _value;
    LogInfo("path 2 {}", _value ? "blocked" : "free");
}

void Puzzle_ArmadilloRace::Update() {
    if (!valid_)
        return;
    ArmadilloRandomSpeed();
    // Runs after the finish too: once the stopped armadillo's velocity is below 8, this is what
    // triggers StopRoll and ends the loop.
    CheckSpeed();
    if (!isComplete)
        CheckCurrentLocation();
}

void Puzzle_ArmadilloRace::ArmadilloRandomSpeed() {
    int speed = 0;
    // False means no new speed this frame. A drawn number serves as both agent speed and animation
    // playback: 20 sets 20 on each.
    if (!course.RandomSpeed(kRules, engine::Time::deltaTime(), speed))
        return;
    if (isComplete)
        return; // the timer runs on, but the armadillo stays at the finish
    ArmadilloNavMesh->speed = static_cast<float>(speed);
    if (ArmadilloAnimations)
        ArmadilloAnimations->speed = static_cast<float>(speed);
}

void Puzzle_ArmadilloRace::CheckSpeed() {
    currentSpeed = glm::length(ArmadilloNavMesh->velocity());
    engine::AudioSource* loop = RollLoopAudio ? RollLoopAudio->ThisAudioSource.Get() : nullptr;
    // oldSpeed holds the velocity at the last crossing of 8, not that of the last frame, so Roll
    // and StopRoll each fire once per crossing. Going from 0 to 9 fires Roll and sets the pitch to
    // 9 * 0.25 = 2.25; a rise to 12 leaves both alone; a fall to 5 fires StopRoll. A velocity of
    // exactly 8 takes neither branch.
    if (currentSpeed > kRollSpeed && oldSpeed < kRollSpeed) {
        oldSpeed = currentSpeed;
        PuzzleSteps::Trigger(ArmadilloAnimations.Get(), kRoll);
        if (loop && loop->enabled()) {
            if (!loop->isPlaying())
                loop->Play();
            loop->pitch = currentSpeed * kPitchPerSpeed;
        }
    } else if (currentSpeed < kRollSpeed && oldSpeed > kRollSpeed) {
        PuzzleSteps::Trigger(ArmadilloAnimations.Get(), kStopRoll);
        oldSpeed = currentSpeed;
        if (loop && loop->isPlaying())
            loop->Stop();
    }
    if (ArmadilloAnimations)
        ArmadilloAnimations->SetFloat(kSpeed, currentSpeed);
}

void Puzzle_ArmadilloRace::CheckCurrentLocation() {
    const RaceCourse::Paths paths = Paths();
    switch (course.Follow(*this, *ArmadilloNavMesh, paths, kRules, path1Blocked, path2Blocked)) {
    case RaceCourse::Step::Head:
        HeadFor();
        break;
    case RaceCourse::Step::Finish:
        OnComplete();
        break;
    default:
        break;
    }
}

void Puzzle_ArmadilloRace::HeadFor() {
    // Without a target the agent keeps its former destination.
    if (engine::GameObject* target = course.Target(Paths()))
        ArmadilloNavMesh->SetDestination(target->transform()->position());
}

void Puzzle_ArmadilloRace::OnComplete() {
    // back() below needs a filled second side path, so an unchecked course must not get past here.
    if (!valid_)
        return;
    if (!isComplete) {
        isComplete = true;
        PuzzleSteps::Save(*this, true);
        LogInfo("the armadillo is at the finish");
    }
    // The agent is off while its transform is moved, so that it resumes from the finish; speed and
    // path are cleared once it is on again, which keeps it there.
    ArmadilloNavMesh->SetEnabled(false);
    ArmadilloNavMesh->transform()->SetPosition(
        ArmadilloNavMeshLocationsSidePath2.back()->transform()->position());
    ArmadilloNavMesh->SetEnabled(true);
    ArmadilloNavMesh->speed = 0;
    ArmadilloNavMesh->ResetPath();
    course.takingSidePath2 = false;
}

} // namespace brisal
