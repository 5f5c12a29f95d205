#pragma once
// The gear elevator: its platform moves through positions 1, 2, 3, 4, 1, ... by itself, the first
// move 2 s after the first frame and each one 11 s after the last (6.5 s of travel, then rest). The
// animator's integer "State" picks the move from the position being left; its clips' curves move
// the platform. Each position has its own pattern of navigation blockers (all on while moving) and
// of collider groups (set on arrival). Reduze standing within 7.2 units of a platform mark when a
// move starts rides along, unless something else holds him then (another ride, a machine, a
// cinematic). Nothing is saved.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class Collider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_ElevatorRoom : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_ElevatorRoom, engine::Behaviour)
public:
    static constexpr float kFirstMove = 2.0f;
    static constexpr float kCycle = 11.0f;
    static constexpr float kGearsStop = 2.5f;
    static constexpr float kBlockersSet = 6.0f;
    static constexpr float kArrive = 6.5f;
    /// How near a platform mark Reduze must stand to ride.
    static constexpr float kRideReach = 7.2f;
    /// Blockers on (true) per position 1 to 4, and collider groups on at arrival.
    static constexpr std::array<std::array<bool, 5>, 4> kBlockers = {
        {{true, true, false, true, false}, {true, false, true, false, true}, {false, true, false, true, true},
         {true, false, true, false, true}}};
    static constexpr std::array<std::array<bool, 5>, 4> kColliders = {
        {{false, false, true, false, true}, {false, true, false, true, false}, {true, false, true, false, false},
         {false, true, false, true, false}}};

    engine::Ref<engine::GameObject> ReduzeHolder;
    engine::Ref<engine::Animator> ElevatorAnimator;
    std::vector<engine::Ref<engine::GameObject>> ElevatorLocations;
    engine::Ref<engine::GameObject> NavmeshObstacle1, NavmeshObstacle2, NavmeshObstacle3, NavmeshObstacle4,
        NavmeshObstacle5;
    std::vector<engine::Ref<engine::Collider>> Colliders1, Colliders2, Colliders3, Colliders4, Colliders5;
    engine::Ref<engine::GameObject> OneGearTurningAudioLoop;
    std::shared_ptr<engine::AudioClip> GearStop;

    /// The position the platform stands at or goes to next, 1 to 4.
    int elevatorState = 1;
    bool reduzeOnGear = false;

    static void Reflect(engine::TypeBuilder<Puzzle_ElevatorRoom>& t);

    void ChangeState();
    void SetNavmeshObstacles();
    void Arrived();
    void AudioGearsStop();

protected:
    void Start() override;

private:
    void Blockers(int position, bool allOn);
    void ColliderGroups(int position, bool allOff);
    const std::vector<engine::Ref<engine::Collider>>& Group(int i) const;
    bool ReduzeHeld() const;
};

} // namespace brisal
