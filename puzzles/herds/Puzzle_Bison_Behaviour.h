#pragma once
// The Meadows bison pair. Each bison walks a loop of waypoint marks, one segment (MoveDuration s)
// at a time, and stands at the stops its list names. Reduze's ability sends a standing bison on to
// its next stop; the partner walks along when the two are in step, that is when the stop the
// activated bison heads for is the one the partner last reached (or, walking, heads for). A
// partner carried along while walking goes one stop further. Nothing is saved: at every load the
// pair stands at its first waypoints again.
//
// A loop or stop list the bison could read past (an empty loop, a stop outside it, a next stop
// past the list's end) is reported at load, and that bison then stands still and is never carried
// along.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {
class Animator;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_Bison_Behaviour : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Bison_Behaviour, engine::Behaviour)
public:
    static constexpr float kIdleSpeedFrom = 0.3f;
    static constexpr float kIdleSpeedTo = 1.25f;
    static constexpr float kShotSeconds = 5.0f;
    static constexpr float kShotMusic = 32.0f;

    engine::Ref<Puzzle_Bison_Behaviour> OtherBisonScript;
    /// Triggers "Idle" and "Walk"; its playback speed is set.
    engine::Ref<engine::Animator> MyAnimator;
    /// The loop, in order; position and rotation of each mark.
    std::vector<engine::Ref<engine::GameObject>> Waypoints;
    /// The waypoints (indices into Waypoints) the bison stops at, in order.
    std::vector<int> GotoWaypoints;
    /// Index into GotoWaypoints of the next stop.
    int GotoWaypoint = 2;
    /// The waypoint last reached.
    int CurrentPaypointId = -1;
    engine::Ref<engine::GameObject> currentWaypoint;
    engine::Ref<engine::GameObject> nextWaypoint;
    engine::Quaternion fromRotation{1, 0, 0, 0};
    engine::Quaternion toRotation{1, 0, 0, 0};
    /// The easing of a segment's position.
    engine::AnimationCurve MoveCurve;
    /// Seconds a segment; 0 or less crosses it at once.
    float MoveDuration = 3;
    float tweenValue = 0;
    engine::Ref<engine::GameObject> CinematicPosition;
    /// The waypoint at which an activation that carries the partner along starts the shot.
    int TriggerWaypoint = 3;
    bool OnlyOneTimeCinematic = false;
    bool onceCinematicUsed = false;
    bool moving = false;

    static void Reflect(engine::TypeBuilder<Puzzle_Bison_Behaviour>& t);

    /// Reduze's ability: on to the next stop, with the partner when in step.
    void OnActivateAbility();
    /// Carries the partner along (and takes the shot at TriggerWaypoint).
    void OnMove();
    /// The partner carries this bison along.
    void OnMovedByOtherBison();
    /// The segment from the waypoint after CurrentPaypointId to the one after it.
    void NextWaypoint();

    /// The loop and stop list can be walked.
    bool Walkable() const { return valid_; }
    /// The stop this bison heads for next.
    int NextStop() const { return GotoWaypoints[static_cast<size_t>(GotoWaypoint)]; }

protected:
    void Start() override;
    void Update() override;

private:
    bool Check();
    /// Whether the partner is in step with a bison heading for `stop`.
    bool InStep(int stop) const;
    void Walk();
    void Stand();

    bool valid_ = false;
};

/// Marks the object that holds a bison pair; it has no fields and no behaviour.
class Puzzle_Bison_Manager : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_Bison_Manager, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Puzzle_Bison_Manager>& t);
};

} // namespace brisal
