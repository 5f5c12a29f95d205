#pragma once
// The lobster race in Pink Hills: the lobster runs laps of its course (RaceCourse) at 5 to 7 units
// a second; the two forks are blocked by the turtles Reduze lures into the way with noise, and the
// end of the second side path is the finish (saved; at load the lobster waits there, its stamp
// point on).

#include "abilities/fronts/PuzzleReports.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "puzzles/races/RaceCourse.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_LobsterRace : public TurtleBlockedPaths {
    ENGINE_COMPONENT(Puzzle_LobsterRace, TurtleBlockedPaths)
public:
    static constexpr float kCameraRange = 40.0f;
    static constexpr int kRejoinAt = 0;

    engine::Ref<engine::NavMeshAgent> LobsterNavMesh;
    engine::Ref<engine::Animator> LobsterAnimations;
    RaceCourse::Path LobsterNavMeshLocations;
    int SidePathLocation1 = 4;
    RaceCourse::Path LobsterNavMeshLocationsSidePath1;
    int SidePathLocation2 = 4;
    RaceCourse::Path LobsterNavMeshLocationsSidePath2;
    engine::Ref<engine::GameObject> CameraPos1;
    engine::Ref<engine::GameObject> CameraPos2;
    /// Switched on at the finish.
    engine::Ref<engine::Collider> StampTrigger;

    /// The lap's state: waypoint and path.
    RaceCourse course;
    /// The first / second fork is blocked.
    bool path1Blocked = false;
    bool path2Blocked = false;
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Puzzle_LobsterRace>& t);

    /// Sets whether path 1 is blocked.
    void OnPath1Blocked(bool _value) override;
    /// Sets whether path 2 is blocked.
    void OnPath2Blocked(bool _value) override;
    /// The finish: saved, the lobster put at the end of the second side path, idle.
    void OnComplete();

protected:
    void Start() override;
    void Update() override;

private:
    RaceCourse::Paths Paths();
    void LobsterRandomSpeed();
    void CheckCurrentLocation();
    void HeadFor();

    bool valid_ = false;
};

} // namespace brisal
