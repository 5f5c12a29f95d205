/*
 * Moves two crabs lured by Reduze's ability, one carrying a gear to the gate and one fetching an
 * object from under water. The ability only picks a target and starts the walk; Update then lets
 * LureCrab step the movement and, in frames that ask for it, compares the crab's place with a
 * mark. gotGear and gotVisual choose the animation and decide which mark still matters. For the
 * king crab placed_ ends the mark tests at once, while isComplete follows after a delay, when the
 * gate is told.
 */
#include "puzzles/gate/Puzzle_KingCrab.h"

#include "puzzles/gate/Puzzle_Gate.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_KingCrab)
ENGINE_REGISTER_COMPONENT(Puzzle_UnderWaterCrab)

namespace {
const engine::Name kWalk("Walk");
const engine::Name kWalkWithGear("WalkWithGear");

// Gives null for an empty list, which the callers take as no sound. The pointer leads into the
// vector itself, so it holds only while the list is unchanged. The index relies on Range leaving
// out its upper bound: three clips give 0 to 2.
const std::shared_ptr<engine::AudioClip>* Pick(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    if (clips.empty())
        return nullptr;
    return &clips[size_t(engine::Random::Global().Range(0, int(clips.size())))];
}

// A missing object yields the origin, which could pass for a real place, so both Update methods
// test the mark before asking for its position.
engine::Vector3 PositionOf(const engine::GameObject* g) {
    return g ? g->transform()->position() : engine::Vector3(0, 0, 0);
}
} // namespace

void Puzzle_KingCrab::Reflect(engine::TypeBuilder<Puzzle_KingCrab>& t) {
    ENGINE_FIELD(CrabAnimator);
    ENGINE_FIELD(CrabNavMeshAgent);
    ENGINE_FIELD(GearVisual);
    ENGINE_FIELD(GearPickupPoint);
    ENGINE_FIELD(GearInsertPoint);
    ENGINE_FIELD(CrabHome);
    ENGINE_FIELD(MissingGear);
    ENGINE_FIELD(CameraKingGotGear);
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(TriggerCollider);
    ENGINE_FIELD(SaveObject);
    ENGINE_FIELD(IdleAudio);
    ENGINE_FIELD(MoveAudio);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(ShowInsertPoint);
    ENGINE_HANDLER(GearPlaced);
}

void Puzzle_KingCrab::Start() {
    PuzzleSteps::Show(MissingGear.Get(), false);
    // placed_ stops the mark tests from the first Update on. Complete shows MissingGear again
    // after the hiding above, and with false it does not call the gate.
    if (PuzzleSteps::Load(*this, SaveObject.Get())) {
        placed_ = true;
        Complete(false);
    }
    walk_.Begin();
    RandomIdle();
}

void Puzzle_KingCrab::RandomIdle() {
    if (CrabNavMeshAgent)
        if (const auto* clip = Pick(IdleAudio))
            PuzzleSteps::PlayAt(*clip, CrabNavMeshAgent->transform()->position(), 1.0f, true);
    PuzzleSteps::Show(GearVisual.Get(), gotGear);
    LureCrab::Idle(CrabAnimator.Get(), gotGear);
}

void Puzzle_KingCrab::MoveSound() {
    if (CrabNavMeshAgent)
        if (const auto* clip = Pick(MoveAudio))
            PuzzleSteps::PlayAt(*clip, CrabNavMeshAgent->transform()->position(), 1.0f, true);
}

void Puzzle_KingCrab::OnActivateAbility() {
    const engine::GameObject* root = PuzzleSteps::ReduzeRoot();
    if (!root)
        return;
    goToLocation = root->transform()->position();
    if (!LureCrab::Lure(CrabNavMeshAgent.Get(), goToLocation)) {
        LogError("field 'CrabNavMeshAgent' is not set; the crab cannot walk");
        return;
    }
    MoveSound();
    PuzzleSteps::Trigger(CrabAnimator.Get(), gotGear ? kWalkWithGear : kWalk);
}

void Puzzle_KingCrab::Update() {
    const LureCrab::Frame frame = walk_.Step(CrabNavMeshAgent.Get(), engine::Time::deltaTime());
    if (frame.idle)
        RandomIdle();
    if (!frame.testMarks || placed_)
        return;
    // At most one mark is acted on per frame: a crab within reach of both takes the gear in one
    // tested frame and can place it only in a later one.
    if (gotGear && GearInsertPoint && LureCrab::Near(CrabNavMeshAgent.Get(), PositionOf(GearInsertPoint.Get())))
        PlaceGear();
    else if (!gotGear && GearPickupPoint &&
             LureCrab::Near(CrabNavMeshAgent.Get(), PositionOf(GearPickupPoint.Get())))
        OnNewGear();
}

void Puzzle_KingCrab::OnNewGear() {
    PuzzleSteps::Shot(*this, CameraKingGotGear.Get(), "CameraKingGotGear", E_CameraTransitions::Fade, 0);
    Invoke("ShowInsertPoint", kInsertShotDelay);
    MoveSound();
    gotGear = true;
    LogInfo("the crab has the gear");
    RandomIdle();
}

void Puzzle_KingCrab::ShowInsertPoint() {
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Fade,
                      kShotSeconds);
}

void Puzzle_KingCrab::PlaceGear() {
    // The save is written in this method, 4 s before isComplete is set, so a load from that
    // interval starts with the gear in place. OnCheckCompleted still answers false until
    // GearPlaced runs.
    placed_ = true;
    gotGear = false;
    PuzzleSteps::Show(GearVisual.Get(), false);
    PuzzleSteps::Show(MissingGear.Get(), true);
    PuzzleSteps::Save(*this, true, SaveObject.Get());
    LogInfo("the crab puts the gear in");
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Fade, 0);
    Invoke("GearPlaced", kPlacedDelay);
    MoveSound();
    RandomIdle();
}

void Puzzle_KingCrab::GearPlaced() {
    PuzzleSteps::Trigger(CrabAnimator.Get(), kWalk);
    if (CrabHome)
        LureCrab::Lure(CrabNavMeshAgent.Get(), CrabHome->transform()->position());
    // The held shot ends before Complete tells the gate, because the gate may answer with a lock
    // shot of its own.
    PuzzleSteps::EndShot(*this, E_CameraTransitions::Lerp);
    Complete(true);
}

// Sets the end state in both cases. `live` decides whether the gate is called, and isComplete,
// still false on the first call, keeps it from being called twice.
void Puzzle_KingCrab::Complete(bool live) {
    // At load the gate asks for the crab by itself.
    if (!isComplete && live)
        if (Puzzle_Gate* gate = PuzzleSteps::Gate(*this, reportedNoGate_))
            gate->OnGearKingCrab();
    isComplete = true;
    PuzzleSteps::Show(MissingGear.Get(), true);
    PuzzleSteps::Switch(TriggerCollider.Get(), false);
}

// --- underwater crab ---------------------------------------------------------------------------

void Puzzle_UnderWaterCrab::Reflect(engine::TypeBuilder<Puzzle_UnderWaterCrab>& t) {
    ENGINE_FIELD(CrabAnimator);
    ENGINE_FIELD(CrabNavMeshAgent);
    ENGINE_FIELD(PickUpVisual);
    ENGINE_FIELD(PickUpUnderWater);
    ENGINE_FIELD(PickupPoint);
    ENGINE_HANDLER(OnActivateAbility);
}

void Puzzle_UnderWaterCrab::Start() {
    // The agent stays off until the first lure, since Lure switches it on.
    if (CrabNavMeshAgent)
        CrabNavMeshAgent->SetEnabled(false);
    walk_.Begin();
    RandomIdle();
}

void Puzzle_UnderWaterCrab::RandomIdle() {
    PuzzleSteps::Show(PickUpVisual.Get(), gotVisual);
    LureCrab::Idle(CrabAnimator.Get(), gotVisual);
}

void Puzzle_UnderWaterCrab::OnActivateAbility() {
    const engine::GameObject* root = PuzzleSteps::ReduzeRoot();
    if (!root)
        return;
    // The target is the ground below Reduze, not his own position. At 4 units above the terrain
    // the ray hits; at 6 it finds nothing and the crab carries on as before.
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(root->transform()->position(), engine::Vector3(0, -1, 0), hit, kGroundRay,
                                  engine::PhysicsLayers::MaskOf({"Terrain"})))
        return;
    goToLocation = hit.point;
    if (!LureCrab::Lure(CrabNavMeshAgent.Get(), goToLocation)) {
        LogError("field 'CrabNavMeshAgent' is not set; the crab cannot walk");
        return;
    }
    PuzzleSteps::Trigger(CrabAnimator.Get(), gotVisual ? kWalkWithGear : kWalk);
}

void Puzzle_UnderWaterCrab::Update() {
    const LureCrab::Frame frame = walk_.Step(CrabNavMeshAgent.Get(), engine::Time::deltaTime());
    if (frame.idle)
        RandomIdle();
    // Nothing in this class sets gotVisual back, so the object is fetched once and later lures
    // only move the crab.
    if (!frame.testMarks || gotVisual || !PickupPoint)
        return;
    if (LureCrab::Near(CrabNavMeshAgent.Get(), PositionOf(PickupPoint.Get()))) {
        PuzzleSteps::Show(PickUpUnderWater.Get(), false);
        PuzzleSteps::Show(PickUpVisual.Get(), true);
        gotVisual = true;
        LogInfo("the crab has fetched it");
        RandomIdle();
    }
}

} // namespace brisal
