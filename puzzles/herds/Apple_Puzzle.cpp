/*
 * Plays a boar's trip to an apple and back as a chain of timed calls joined by two arrival checks.
 * OnActivateAbility schedules the opening steps at once; after the run, Update waits for the agent
 * to stop, then starts the meal, which leads through WaitForEatApple to WalkBack and a second
 * wait. boarRun and boarWalk tell Update which arrival to watch for, and awake_ blocks a new start
 * until the boar sleeps again. The sequence saves nothing and can be repeated.
 */
#include "puzzles/herds/Apple_Puzzle.h"

#include "core/sound/MusicManager.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/animation/PathAnimator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/navigation/NavMeshAgent.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Apple_Puzzle)

void Apple_Puzzle::Reflect(engine::TypeBuilder<Apple_Puzzle>& t) {
    ENGINE_FIELD(BoarAnimator);
    ENGINE_FIELD(thisNavMeshAgent);
    ENGINE_FIELD(AppleMove);
    ENGINE_FIELD(Apple);
    ENGINE_FIELD(BoarGoToLocation);
    ENGINE_FIELD(BoarReturnLocation);
    ENGINE_FIELD(CameraStartLocation);
    ENGINE_FIELD(CameraEndLocation);
    ENGINE_FIELD(BoarEat);
    ENGINE_FIELD(BoarSniff);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(AudioSniff);
    ENGINE_HANDLER(WaitForApple);
    ENGINE_HANDLER(WaitForRun);
    ENGINE_HANDLER(WaitForStopCheck);
    ENGINE_HANDLER(WaitForEatApple);
    ENGINE_HANDLER(WalkBack);
    ENGINE_HANDLER(WaitForStopCheck2);
}

void Apple_Puzzle::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    if (!thisNavMeshAgent)
        LogError("field 'thisNavMeshAgent' is not set; the boar does not move");
}

namespace {
void Music(bool on) {
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnActionMusic(on, 0.0f);
}
} // namespace

engine::Vector3 Apple_Puzzle::BoarPosition() const {
    return thisNavMeshAgent ? thisNavMeshAgent->transform()->position() : transform()->position();
}

// Arrival is read from a velocity of exactly zero. A missing agent counts as stopped, so the
// sequence still runs to its end and clears awake_.
bool Apple_Puzzle::Stopped() const {
    return !thisNavMeshAgent || thisNavMeshAgent->velocity() == engine::Vector3(0.0f);
}

void Apple_Puzzle::GoTo(const engine::GameObject* location, const char* field, float speed) {
    if (!thisNavMeshAgent)
        return;
    // With no location the boar gets no new destination. If it is standing still, the next arrival
    // check passes at once and the sequence goes on.
    if (!location) {
        LogError("field '{}' is not set; the boar stays where it is", field);
        return;
    }
    thisNavMeshAgent->speed = speed;
    // Lifts any earlier stop on the agent, which would otherwise hold it in place despite the new
    // destination.
    thisNavMeshAgent->SetIsStopped(false);
    thisNavMeshAgent->SetDestination(location->transform()->position());
}

void Apple_Puzzle::OnActivateAbility() {
    if (awake_)
        return;
    awake_ = true;
    LogInfo("the boar wakes up");
    PuzzleSteps::Shot(*this, CameraStartLocation.Get(), "CameraStartLocation", E_CameraTransitions::Fade, 0.0f);
    PuzzleSteps::Trigger(BoarAnimator.Get(), "WakeUp");
    if (AppleMove)
        AppleMove->Play();
    Music(true);
    // These four delays all count from this moment, not from one another, so their constants must
    // keep the order of the steps: the watch has to begin after the run.
    Invoke("AudioSniff", kSniffAt);
    Invoke("WaitForApple", kAppleAt);
    Invoke("WaitForRun", kRunAt);
    Invoke("WaitForStopCheck", kWatchRunAt);
}

void Apple_Puzzle::AudioSniff() {
    PuzzleSteps::PlayAt(BoarSniff, BoarPosition(), 1.0f);
}

void Apple_Puzzle::WaitForApple() {
    PuzzleSteps::Trigger(BoarAnimator.Get(), "Apple");
}

void Apple_Puzzle::WaitForRun() {
    PuzzleSteps::EndShot(*this, E_CameraTransitions::Fade);
    // Clears both watch flags before the run, so a leftover one cannot be taken for an arrival.
    // WaitForStopCheck must therefore fire after this.
    boarRun = false;
    boarWalk = false;
    LogInfo("the boar runs to the apple");
    PuzzleSteps::Trigger(BoarAnimator.Get(), "Run");
    GoTo(BoarGoToLocation.Get(), "BoarGoToLocation", kRunSpeed);
}

void Apple_Puzzle::WaitForStopCheck() {
    // Set separately from the start of the run because the agent may still have zero velocity just
    // after GoTo, which would count as having arrived.
    boarRun = true;
}

void Apple_Puzzle::FaceApple() {
    if (!Apple || !thisNavMeshAgent)
        return;
    engine::Transform* boar = thisNavMeshAgent->transform();
    engine::Vector3 toApple = Apple->transform()->position() - boar->position();
    // Only the heading matters; an apple lying higher or lower would otherwise tilt the boar.
    toApple.y = 0.0f;
    if (toApple == engine::Vector3(0.0f))
        return; // on top of it: keep the heading it arrived with
    boar->SetRotation(engine::QuaternionMath::LookRotation(toApple));
}

void Apple_Puzzle::WaitForEatApple() {
    PuzzleSteps::PlayAt(BoarEat, BoarPosition(), kEatVolume);
    // Puts the path animation back at its start, and WalkBack does so again once its delay has
    // passed.
    if (AppleMove)
        AppleMove->SetNormalizedPosition(0.0f);
    Invoke("WalkBack", kWalkBackAfter);
}

void Apple_Puzzle::WalkBack() {
    if (AppleMove)
        AppleMove->SetNormalizedPosition(0.0f);
    LogInfo("the boar walks back to sleep");
    PuzzleSteps::Trigger(BoarAnimator.Get(), "Walk");
    GoTo(BoarReturnLocation.Get(), "BoarReturnLocation", kWalkSpeed);
    PuzzleSteps::EndShot(*this, E_CameraTransitions::Fade);
    // The same grace period as for the run: the boar needs time to get moving before standing
    // still means it is home.
    Invoke("WaitForStopCheck2", kWatchWalkAfter);
}

void Apple_Puzzle::WaitForStopCheck2() {
    boarWalk = true;
}

void Apple_Puzzle::Update() {
    if (boarRun && Stopped()) {
        // Cleared first because the boar stays stopped on the following frames; otherwise the meal
        // would start again on each of them.
        boarRun = false;
        Music(false);
        LogInfo("the boar eats the apple");
        PuzzleSteps::Shot(*this, CameraEndLocation.Get(), "CameraEndLocation", E_CameraTransitions::Fade, 0.0f);
        PuzzleSteps::Trigger(BoarAnimator.Get(), "Eat");
        PuzzleSteps::Trigger(BoarAnimator.Get(), "Destination");
        FaceApple();
        Invoke("WaitForEatApple", kEatFor);
    }
    if (boarWalk && Stopped()) {
        boarWalk = false;
        // Reopens OnActivateAbility before OnSetIsReady is broadcast, so a receiver that activates
        // the boar at once is not turned away.
        awake_ = false;
        LogInfo("the boar sleeps again");
        PuzzleSteps::Trigger(BoarAnimator.Get(), "Sleep");
        BroadcastMessage("OnSetIsReady", true);
    }
}

} // namespace brisal
