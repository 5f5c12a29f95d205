/*
 * Moves a bison from mark to mark around a closed loop and decides when its partner goes too.
 * OnActivateAbility starts the walk and, if InStep agrees, OnMove passes it to the other bison;
 * Update then advances tweenValue segment by segment until the waypoint reached is NextStop, where
 * Stand ends the walk. GotoWaypoint ties these together: while walking it indexes the stop ahead,
 * while standing the one to take next. Start must run Check first, since the later indexing relies
 * on valid_.
 */
#include "puzzles/herds/Puzzle_Bison_Behaviour.h"

#include "core/sound/MusicManager.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"

#include <glm/common.hpp>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_Bison_Behaviour)
ENGINE_REGISTER_COMPONENT(Puzzle_Bison_Manager)

void Puzzle_Bison_Behaviour::Reflect(engine::TypeBuilder<Puzzle_Bison_Behaviour>& t) {
    ENGINE_FIELD(OtherBisonScript);
    ENGINE_FIELD(MyAnimator);
    ENGINE_FIELD(Waypoints);
    ENGINE_FIELD(GotoWaypoints);
    ENGINE_FIELD(GotoWaypoint);
    ENGINE_FIELD(MoveCurve);
    ENGINE_FIELD(MoveDuration);
    ENGINE_FIELD(CinematicPosition);
    ENGINE_FIELD(TriggerWaypoint);
    ENGINE_FIELD(OnlyOneTimeCinematic);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnMove);
    ENGINE_HANDLER(OnMovedByOtherBison);
    ENGINE_HANDLER(NextWaypoint);
}

void Puzzle_Bison_Manager::Reflect(engine::TypeBuilder<Puzzle_Bison_Manager>&) {}

// Everything NextStop and InStep index without a bounds check is tested here once; later changes
// to GotoWaypoint wrap, so it stays in range.
bool Puzzle_Bison_Behaviour::Check() {
    if (Waypoints.empty()) {
        LogError("field 'Waypoints' is empty; the bison stands still");
        return false;
    }
    for (size_t i = 0; i < Waypoints.size(); ++i)
        if (!Waypoints[i]) {
            LogError("field 'Waypoints' entry {} is not set; the bison stands still", i);
            return false;
        }
    // This also catches an empty stop list, as no index is below a size of 0. The default
    // GotoWaypoint of 2 needs at least three stops.
    if (GotoWaypoint < 0 || static_cast<size_t>(GotoWaypoint) >= GotoWaypoints.size()) {
        LogError("field 'GotoWaypoint' is {} but 'GotoWaypoints' holds {} stops; the bison stands still",
                 GotoWaypoint, GotoWaypoints.size());
        return false;
    }
    for (size_t i = 0; i < GotoWaypoints.size(); ++i)
        if (GotoWaypoints[i] < 0 || static_cast<size_t>(GotoWaypoints[i]) >= Waypoints.size()) {
            LogError("field 'GotoWaypoints' entry {} is waypoint {}, outside the {} of 'Waypoints'; the "
                     "bison stands still",
                     i, GotoWaypoints[i], Waypoints.size());
            return false;
        }
    return true;
}

void Puzzle_Bison_Behaviour::Start() {
    valid_ = Check();
    if (MyAnimator)
        MyAnimator->speed = engine::Random::Global().Range(kIdleSpeedFrom, kIdleSpeedTo);
    PuzzleSteps::Trigger(MyAnimator.Get(), "Idle");
    if (valid_)
        NextWaypoint();
}

void Puzzle_Bison_Behaviour::NextWaypoint() {
    if (Waypoints.empty())
        return;
    const int count = static_cast<int>(Waypoints.size());
    // Starting from -1, the first call lands on waypoint 0. In a loop of four, a call at 2 gives 3
    // as the current waypoint and (3 + 1) % 4 = 0 as the next, which closes the loop.
    CurrentPaypointId = CurrentPaypointId + 1 >= count ? 0 : CurrentPaypointId + 1;
    currentWaypoint = Waypoints[static_cast<size_t>(CurrentPaypointId)];
    nextWaypoint = Waypoints[static_cast<size_t>((CurrentPaypointId + 1) % count)];
    if (currentWaypoint)
        fromRotation = currentWaypoint->transform()->rotation();
    if (nextWaypoint)
        toRotation = nextWaypoint->transform()->rotation();
}

// Reads the partner's place from its own stop index. With stops {0, 3, 5} and index 2, a walking
// partner matches 5 and a standing one matches 3. An invalid partner never matches, which keeps
// the indexing below in bounds.
bool Puzzle_Bison_Behaviour::InStep(int stop) const {
    const Puzzle_Bison_Behaviour* other = OtherBisonScript.Get();
    if (!other || other == this || !other->valid_)
        return false;
    const std::vector<int>& stops = other->GotoWaypoints;
    const size_t g = static_cast<size_t>(other->GotoWaypoint);
    // Index 0 has no entry before it: the partner is either walking to the first stop or standing
    // at the last, and both are accepted.
    if (g == 0)
        return stop == stops.front() || stop == stops.back();
    if (other->moving)
        return stop == stops[g];
    return stop == stops[g - 1];
}

void Puzzle_Bison_Behaviour::Walk() {
    moving = true;
    PuzzleSteps::Trigger(MyAnimator.Get(), "Walk");
    // Undoes the random idle speed, which would otherwise carry over into the walk.
    if (MyAnimator)
        MyAnimator->speed = 1.0f;
    tweenValue = 0.0f;
}

void Puzzle_Bison_Behaviour::OnActivateAbility() {
    if (moving || !valid_)
        return;
    Walk();
    const int stop = NextStop();
    if (InStep(stop)) {
        LogInfo("walks to waypoint {} with its partner", stop);
        OnMove();
    } else {
        LogInfo("walks to waypoint {} alone", stop);
    }
}

void Puzzle_Bison_Behaviour::OnMove() {
    // The partner's handler does not call OnMove in turn, so the two bison cannot keep setting
    // each other off.
    if (OtherBisonScript)
        OtherBisonScript->OnMovedByOtherBison();
    if (!CinematicPosition || CurrentPaypointId != TriggerWaypoint || onceCinematicUsed)
        return;
    if (OnlyOneTimeCinematic)
        onceCinematicUsed = true;
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnActionMusic(true, kShotMusic);
    PuzzleSteps::Shot(*this, CinematicPosition.Get(), "CinematicPosition", E_CameraTransitions::Fade, kShotSeconds);
}

void Puzzle_Bison_Behaviour::OnMovedByOtherBison() {
    if (!valid_)
        return;
    // A walking partner's target moves on by one, so it passes the stop it was heading for. A
    // standing one keeps its index, which Stand has already advanced.
    if (moving)
        GotoWaypoint = GotoWaypoint + 1 >= static_cast<int>(GotoWaypoints.size()) ? 0 : GotoWaypoint + 1;
    Walk();
}

void Puzzle_Bison_Behaviour::Stand() {
    LogInfo("stands at waypoint {}", CurrentPaypointId);
    PuzzleSteps::Trigger(MyAnimator.Get(), "Idle");
    if (MyAnimator)
        MyAnimator->speed = engine::Random::Global().Range(kIdleSpeedFrom, kIdleSpeedTo);
    BroadcastMessage("OnSetIsReady", true);
    moving = false;
    // Advanced only on arrival; InStep depends on this when it takes the entry before the index as
    // the stop a standing partner last reached.
    GotoWaypoint = GotoWaypoint + 1 >= static_cast<int>(GotoWaypoints.size()) ? 0 : GotoWaypoint + 1;
}

void Puzzle_Bison_Behaviour::Update() {
    if (!moving || !currentWaypoint || !nextWaypoint)
        return;
    // A segment of no duration is crossed in the frame it starts.
    tweenValue = MoveDuration > 0.0f ? tweenValue + engine::Time::deltaTime() / MoveDuration : 1.0f;
    engine::Transform* body = transform();
    if (tweenValue < 1.0f) {
        const engine::Vector3 from = currentWaypoint->transform()->position();
        const engine::Vector3 to = nextWaypoint->transform()->position();
        // The curve eases the position only; the rotation follows the plain fraction and so turns
        // evenly.
        body->SetPositionAndRotation(glm::mix(from, to, MoveCurve.Evaluate(tweenValue)),
                                     engine::QuaternionMath::Slerp(fromRotation, toRotation, tweenValue));
        return;
    }
    body->SetPosition(nextWaypoint->transform()->position());
    tweenValue = 0.0f;
    // NextWaypoint has to come before the comparison, because it is what makes the mark just
    // reached the current one. Comparing only after a segment also lets a bison with a single stop
    // walk the whole loop back to it.
    NextWaypoint();
    if (CurrentPaypointId == NextStop())
        Stand();
}

} // namespace brisal
