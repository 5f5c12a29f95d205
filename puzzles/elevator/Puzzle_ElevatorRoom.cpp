/*
 * Carries a platform round positions 1 to 4 without end, with Reduze on board if he stands near
 * one of the marks at departure. ChangeState starts a move, advances elevatorState at once and
 * schedules the later steps and its own next run. Those steps therefore read elevatorState as the
 * destination. Navigation blockers and collider groups follow the position through two tables,
 * with all blockers on during a move and all colliders off during a ride.
 */
#include "puzzles/elevator/Puzzle_ElevatorRoom.h"

#include "characters/hub/CharactersManager.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_ElevatorRoom)

namespace {
const engine::Name kState("State");
} // namespace

void Puzzle_ElevatorRoom::Reflect(engine::TypeBuilder<Puzzle_ElevatorRoom>& t) {
    ENGINE_FIELD(ReduzeHolder);
    ENGINE_FIELD(ElevatorAnimator);
    ENGINE_FIELD(ElevatorLocations);
    ENGINE_FIELD(NavmeshObstacle1);
    ENGINE_FIELD(NavmeshObstacle2);
    ENGINE_FIELD(NavmeshObstacle3);
    ENGINE_FIELD(NavmeshObstacle4);
    ENGINE_FIELD(NavmeshObstacle5);
    ENGINE_FIELD(Colliders1);
    ENGINE_FIELD(Colliders2);
    ENGINE_FIELD(Colliders3);
    ENGINE_FIELD(Colliders4);
    ENGINE_FIELD(Colliders5);
    ENGINE_FIELD(OneGearTurningAudioLoop);
    ENGINE_FIELD(GearStop);
    ENGINE_HANDLER(ChangeState);
    ENGINE_HANDLER(SetNavmeshObstacles);
    ENGINE_HANDLER(Arrived);
    ENGINE_HANDLER(AudioGearsStop);
}

// `i` runs from 0 to 4 and is not checked.
const std::vector<engine::Ref<engine::Collider>>& Puzzle_ElevatorRoom::Group(int i) const {
    const std::vector<engine::Ref<engine::Collider>>* groups[] = {&Colliders1, &Colliders2, &Colliders3,
                                                                   &Colliders4, &Colliders5};
    return *groups[i];
}

void Puzzle_ElevatorRoom::Start() {
    if (!ElevatorAnimator)
        LogError("field 'ElevatorAnimator' is not set; the platform does not move");
    Invoke("ChangeState", kFirstMove);
    // Position 1 is set up at once, while the first move still waits for kFirstMove.
    Blockers(1, false);
    ColliderGroups(1, false);
}

// `position` counts from 1 and picks row position - 1, so 0 would read outside the table. With
// `allOn` the table is not read at all.
void Puzzle_ElevatorRoom::Blockers(int position, bool allOn) {
    engine::GameObject* blockers[] = {NavmeshObstacle1.Get(), NavmeshObstacle2.Get(), NavmeshObstacle3.Get(),
                                      NavmeshObstacle4.Get(), NavmeshObstacle5.Get()};
    for (size_t i = 0; i < 5; ++i)
        PuzzleSteps::Show(blockers[i], allOn || kBlockers[size_t(position - 1)][i]);
}

void Puzzle_ElevatorRoom::ColliderGroups(int position, bool allOff) {
    // The flag works the other way round from the one in Blockers: here it forces every group off.
    for (int i = 0; i < 5; ++i)
        PuzzleSteps::SwitchAll(Group(i), !allOff && kColliders[size_t(position - 1)][size_t(i)]);
}

// Reduze held by something else (a ride, a machine, a cinematic) stays where that puts him.
bool Puzzle_ElevatorRoom::ReduzeHeld() const {
    const CharactersManager* hub = CharactersManager::Instance.Get();
    // No hub counts as held, which is why ChangeState may use the hub unchecked once this has
    // returned false.
    if (!hub)
        return true;
    switch (hub->CurrentCharacterState) {
    case E_CharacterStates::Idle:
    case E_CharacterStates::Moving:
    case E_CharacterStates::Rotating:
    case E_CharacterStates::UsingAbility:
        return false;
    // States not listed count as held, so a new state in which Reduze may ride has to be added
    // above.
    default:
        return true;
    }
}

void Puzzle_ElevatorRoom::ChangeState() {
    if (ElevatorAnimator)
        ElevatorAnimator->SetInteger(kState, elevatorState);
    PuzzleSteps::Show(OneGearTurningAudioLoop.Get(), true);
    reduzeOnGear = false;
    const engine::GameObject* root = PuzzleSteps::ReduzeRoot();
    if (root && !ReduzeHeld()) {
        const engine::Vector3 at = root->transform()->position();
        for (const engine::Ref<engine::GameObject>& mark : ElevatorLocations) {
            // The reach itself is excluded, and the first mark close enough settles it.
            if (!mark || glm::distance(mark->transform()->position(), at) >= kRideReach)
                continue;
            if (ReduzeHolder) {
                // The holder takes Reduze's exact pose before the cinematic event hands him to it,
                // so the ride begins where he stands.
                ReduzeHolder->transform()->SetPositionAndRotation(at, root->transform()->rotation());
                CharactersManager::Instance->OnEnableCinematicEvent(ReduzeHolder.Get());
            }
            ColliderGroups(1, true);
            reduzeOnGear = true;
            break;
        }
    }
    // Blocks every way on and off while the platform moves, whether or not Reduze is on it.
    Blockers(1, true);
    LogInfo("moves from position {}{}", elevatorState, reduzeOnGear ? ", Reduze on board" : "");
    // Steps 1 to 2, 2 to 3 and 3 to 4; at 4 the remainder is 0, which gives 1 again.
    elevatorState = elevatorState % 4 + 1;
    Invoke("AudioGearsStop", kGearsStop);
    Invoke("SetNavmeshObstacles", kBlockersSet);
    Invoke("Arrived", kArrive);
    Invoke("ChangeState", kCycle);
}

void Puzzle_ElevatorRoom::AudioGearsStop() {
    if (ReduzeHolder)
        PuzzleSteps::PlayAt(GearStop, ReduzeHolder->transform()->position());
}

void Puzzle_ElevatorRoom::SetNavmeshObstacles() {
    // Opens the ways that belong to the destination, as elevatorState has already advanced.
    Blockers(elevatorState, false);
}

void Puzzle_ElevatorRoom::Arrived() {
    PuzzleSteps::Show(OneGearTurningAudioLoop.Get(), false);
    if (ReduzeHolder)
        PuzzleSteps::PlayAt(GearStop, ReduzeHolder->transform()->position());
    // Comes before Reduze is released, so the new position's colliders are in place when he can
    // walk again.
    ColliderGroups(elevatorState, false);
    LogInfo("arrives at position {}", elevatorState);
    if (!reduzeOnGear)
        return;
    reduzeOnGear = false;
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnDisableCinematicEvent(ReduzeHolder.Get());
}

} // namespace brisal
