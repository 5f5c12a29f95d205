#pragma once
// The armadillo race in the Desert: the armadillo rolls laps of its course (RaceCourse) at 18 to 24
// units a second; two blocks Reduze pushes into its way turn it onto the side paths, and the end of
// the second is the finish (saved; at load the armadillo waits there). Above 8 units a second it
// rolls, with its rolling sound.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "puzzles/races/RaceCourse.h"

namespace engine {
class Animator;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class LoopingAudioArea;

class Puzzle_ArmadilloRace : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_ArmadilloRace, engine::Behaviour)
public:
    static constexpr float kCameraRange = 70.0f;
    static constexpr int kRejoinAt = 2;
    /// Speed above which the armadillo rolls.
    static constexpr float kRollSpeed = 8.0f;
    static constexpr float kPitchPerSpeed = 0.25f;

    engine::Ref<engine::NavMeshAgent> ArmadilloNavMesh;
    engine::Ref<engine::Animator> ArmadilloAnimations;
    RaceCourse::Path ArmadilloNavMeshLocations;
    int SidePathLocation1 = 4;
    RaceCourse::Path ArmadilloNavMeshLocationsSidePath1;
    int SidePathLocation2 = 4;
    RaceCourse::Path ArmadilloNavMeshLocationsSidePath2;
    engine::Ref<engine::GameObject> CameraPos1;
    engine::Ref<engine::GameObject> CameraPos2;
    engine::Ref<LoopingAudioArea> RollLoopAudio;

    /// The lap's state: waypoint and path.
    RaceCourse course;
    /// The first / second fork is blocked.
    bool path1Blocked = false;
    bool path2Blocked = false;
    float currentSpeed = 0;
    float oldSpeed = 0;
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Puzzle_ArmadilloRace>& t);

    /// The first / second block stands in the way (or not).
    void OnPath1Blocked(bool _value);
    void OnPath2Blocked(bool _value);
    /// The finish: saved, the armadillo put at the end of the second side path and stopped.
    void OnComplete();

protected:
    void Start() override;
    void Update() override;

private:
    RaceCourse::Paths Paths();
    void ArmadilloRandomSpeed();
    void CheckCurrentLocation();
    void CheckSpeed();
    void HeadFor();

    /// The paths were checked and can be run.
    bool valid_ = false;
};

} // namespace brisal
