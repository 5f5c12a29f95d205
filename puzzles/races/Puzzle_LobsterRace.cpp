/*
 * Runs the lobster's laps and its finish: the course object decides, and this class carries the
 * decisions out. Update first gives the frame time to the course's speed timer and then, until the
 * race is won, follows the course, whose answer leads to HeadFor or OnComplete. Start takes the
 * same OnComplete when the save says won, with isComplete already set so that nothing is saved
 * again. Reports of a blocked path change only the two flags, which count from the next Follow.
 */
#include "puzzles/races/Puzzle_LobsterRace.h"

#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_LobsterRace)

namespace {
const RaceCourse::Rules kRules{Puzzle_LobsterRace::kCameraRange, Puzzle_LobsterRace::kRejoinAt, 5, 7};
const engine::Name kRun("Run");
const engine::Name kIdle("Idle");
} // namespace

void Puzzle_LobsterRace::Reflect(engine::TypeBuilder<Puzzle_LobsterRace>& t) {
    ENGINE_FIELD(LobsterNavMesh);
    ENGINE_FIELD(LobsterAnimations);
    ENGINE_FIELD(LobsterNavMeshLocations);
    ENGINE_FIELD(SidePathLocation1);
    ENGINE_FIELD(LobsterNavMeshLocationsSidePath1);
    ENGINE_FIELD(SidePathLocation2);
    ENGINE_FIELD(LobsterNavMeshLocationsSidePath2);
    ENGINE_FIELD(CameraPos1);
    ENGINE_FIELD(CameraPos2);
    ENGINE_FIELD(StampTrigger);
    ENGINE_FIELD(path1Blocked);
    ENGINE_FIELD(path2Blocked);
    ENGINE_HANDLER(OnPath1Blocked);
    ENGINE_HANDLER(OnPath2Blocked);
    ENGINE_HANDLER(OnComplete);
}

// Put together anew on each call, so a changed field counts from the next call on.
RaceCourse::Paths Puzzle_LobsterRace::Paths() {
    return {LobsterNavMeshLocations,
            SidePathLocation1,
            LobsterNavMeshLocationsSidePath1,
            SidePathLocation2,
            LobsterNavMeshLocationsSidePath2,
            CameraPos1.Get(),
            CameraPos2.Get()};
}

void Puzzle_LobsterRace::Start() {
    if (!LobsterNavMesh) {
        LogError("field 'LobsterNavMesh' is not set; the lobster does not race");
        return;
    }
    // After a failed check valid_ stays false: no destination is set, and Update and OnComplete
    // return at once.
    valid_ = RaceCourse::Check(*this, LobsterNavMesh->gameObject()->name().c_str(), Paths(), kRules);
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

void Puzzle_LobsterRace::OnPath1Blocked(bool _value) {
    path1Blocked = _value;
    LogInfo("path 1 {}", _value ? "blocked" : "free");
}

void Puzzle_LobsterRace::OnPath2Blocked(bool _value) {
    path2Blocked = _value;
    LogInfo("path 2 {}", _value ? "blocked" : "free");
}

void Puzzle_LobsterRace::Update() {
    if (!valid_)
        return;
    LobsterRandomSpeed();
    if (!isComplete)
        CheckCurrentLocation();
}

void Puzzle_LobsterRace::LobsterRandomSpeed() {
    int speed = 0;
    // RandomSpeed stands first because the || would otherwise skip it after the finish and its
    // timer would stop. The finish test then keeps a draw, such as 6, from undoing the speed 0 set
    // in OnComplete.
    if (!course.RandomSpeed(kRules, engine::Time::deltaTime(), speed) || isComplete)
        return;
    LobsterNavMesh->speed = static_cast<float>(speed);
    if (LobsterAnimations)
        LobsterAnimations->speed = static_cast<float>(speed);
}

void Puzzle_LobsterRace::CheckCurrentLocation() {
    switch (course.Follow(*this, *LobsterNavMesh, Paths(), kRules, path1Blocked, path2Blocked)) {
    case RaceCourse::Step::Head:
        HeadFor();
        break;
    case RaceCourse::Step::Finish:
        OnComplete();
        PuzzleSteps::Trigger(LobsterAnimations.Get(), kRun);
        break;
    default:
        break;
    }
}

void Puzzle_LobsterRace::HeadFor() {
    if (engine::GameObject* target = course.Target(Paths()))
        LobsterNavMesh->SetDestination(target->transform()->position());
    // Fires for each new waypoint and also on the call from Start, which sets the first run going.
    PuzzleSteps::Trigger(LobsterAnimations.Get(), kRun);
}

void Puzzle_LobsterRace::OnComplete() {
    if (!valid_)
        return;
    // Only the first finish saves. The steps after this block run on a replay too, since a load
    // has to place the lobster and switch on the stamp point again.
    if (!isComplete) {
        isComplete = true;
        PuzzleSteps::Save(*this, true);
        LogInfo("the lobster is at the finish");
    }
    // The agent is switched off around the move so that it does not steer the transform meanwhile.
    LobsterNavMesh->SetEnabled(false);
    LobsterNavMesh->transform()->SetPosition(
        LobsterNavMeshLocationsSidePath2.back()->transform()->position());
    LobsterNavMesh->SetEnabled(true);
    LobsterNavMesh->speed = 0;
    LobsterNavMesh->ResetPath();
    PuzzleSteps::Switch(StampTrigger.Get(), true);
    PuzzleSteps::Trigger(LobsterAnimations.Get(), kIdle);
}

} // namespace brisal
