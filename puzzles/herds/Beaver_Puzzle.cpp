/*
 * Takes the beaver through chase, solving and exit, playing its triggers, sound and shots through
 * PuzzleSteps. Start settles a puzzle saved as solved; otherwise TriggerEnter repeats the chase
 * until OnActivateAbility saves and hands over to PuzzleSolved, which sends the agent off. Update
 * then reads the agent's velocity to find the end of the walk. isComplete blocks a second solving,
 * while puzzleCompleted ends the chases and tells Update that a stop means leaving.
 */
#include "puzzles/herds/Beaver_Puzzle.h"

#include "characters/hub/Hub.h"
#include "characters/movement/PlayerMovementController.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/SphereCollider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Beaver_Puzzle)

void Beaver_Puzzle::Reflect(engine::TypeBuilder<Beaver_Puzzle>& t) {
    ENGINE_FIELD(animator);
    ENGINE_FIELD(BeaverShout);
    ENGINE_FIELD(BeaverGoToLocation);
    ENGINE_FIELD(ReduzeGoToLocation);
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(CameraStaticLocation_Succes);
    ENGINE_FIELD(StampCollider);
    ENGINE_FIELD(thisNavMeshAgent);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(PuzzleSolved);
    ENGINE_HANDLER(PuzzleAlreadySolved);
}

void Beaver_Puzzle::Start() {
    if (PuzzleSteps::Load(*this)) {
        isComplete = true;
        PuzzleAlreadySolved();
    }
}

void Beaver_Puzzle::PuzzleAlreadySolved() {
    LogInfo("loaded solved: the beaver is gone");
    PuzzleSteps::Switch(StampCollider.Get(), false);
    puzzleCompleted = true;
    engine::Destroy(gameObject());
}

void Beaver_Puzzle::TriggerEnter() {
    if (puzzleCompleted)
        return;
    LogInfo("chases Reduze away");
    PuzzleSteps::Trigger(animator.Get(), "ScareAway");
    PuzzleSteps::PlayAt(BeaverShout, transform()->position());
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Fade,
                      kChaseShot);
    if (PlayerMovementController* movement = hub::ReduzeMovement())
        if (ReduzeGoToLocation)
            movement->SetGroundDestination(ReduzeGoToLocation->transform()->position(),
                                           ReduzeGoToLocation->transform()->rotation(), true);
}

void Beaver_Puzzle::OnActivateAbility() {
    if (isComplete)
        return;
    // Set first, so a repeated ability neither saves nor starts the shot again. The save comes
    // before the walk, so a game left while the beaver is still walking loads as solved.
    isComplete = true;
    PuzzleSteps::Save(*this, true);
    LogInfo("solved: the beaver leaves");
    PuzzleSteps::Shot(*this, CameraStaticLocation_Succes.Get(), "CameraStaticLocation_Succes",
                      E_CameraTransitions::Lerp, kSuccessShot);
    PuzzleSolved();
}

void Beaver_Puzzle::PuzzleSolved() {
    if (thisNavMeshAgent && BeaverGoToLocation) {
        thisNavMeshAgent->SetIsStopped(false);
        thisNavMeshAgent->SetDestination(BeaverGoToLocation->transform()->position());
    }
    // Set even when the agent or its destination is missing, so the chases end in either case.
    puzzleCompleted = true;
    PuzzleSteps::Trigger(animator.Get(), "Walk");
}

void Beaver_Puzzle::Update() {
    if (!thisNavMeshAgent || leaving_)
        return;
    const float speed = glm::length(thisNavMeshAgent->velocity());
    // A stop counts only once movement has been seen, because an agent can still read zero just
    // after it gets its destination: speeds of 0, 0, 1.2, 0 fire "Jump" at the fourth reading, not
    // the first.
    if (speed > 0.0f) {
        beaverWalk = true;
        return;
    }
    if (!beaverWalk)
        return;
    if (puzzleCompleted) {
        // Update keeps running during the kGoneAfter seconds before removal; without this flag
        // each of those frames would fire "Jump" again.
        leaving_ = true;
        PuzzleSteps::Trigger(animator.Get(), "Jump");
        engine::Destroy(gameObject(), kGoneAfter);
    } else {
        PuzzleSteps::Trigger(animator.Get(), "Idle");
    }
}

} // namespace brisal
