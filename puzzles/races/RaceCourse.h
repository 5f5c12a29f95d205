#pragma once
// The lap both path racers run (the armadillo in the Desert, the lobster in Pink Hills): a main
// loop of waypoints, a first fork on it that turns the racer onto a side path when blocked, a
// second fork on that side path that turns it onto a second side path whose last waypoint is the
// finish. A waypoint is reached under 2 units; at a switch of path no destination is given, the
// first waypoint of each side path lying at its fork. Near a fork Reduze gets a 4 s shot of it.
// Speeds change every 2 or 3 s to a random whole number in the racer's range.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Animator;
class Component;
class NavMeshAgent;
} // namespace engine

namespace brisal {

class RaceCourse {
public:
    /// Distance under which a waypoint counts as reached.
    static constexpr float kReached = 2.0f;
    /// Seconds of the fork shot.
    static constexpr float kForkShot = 4.0f;

    using Path = std::vector<engine::Ref<engine::GameObject>>;

    /// What a racer differs in.
    struct Rules {
        /// Reduze within this of a fork gets its shot.
        float cameraRange;
        /// Main-loop waypoint at which the first side path rejoins it.
        int rejoinAt;
        /// Speed range, whole numbers inclusive.
        int minSpeed, maxSpeed;
    };

    /// The scene's paths and marks, as the racer holds them.
    struct Paths {
        const Path& main;
        int fork1;
        const Path& side1;
        int fork2;
        const Path& side2;
        engine::GameObject* camera1;
        engine::GameObject* camera2;
    };

    /// What a frame of the lap asks of the racer.
    enum class Step { Waiting, Head, Switched, Finish };

    /// Reports (on `self`, naming `racer`) paths that read past their end or can never reach the
    /// finish; true when the race can be run.
    static bool Check(const engine::Component& self, const char* racer, const Paths& paths,
                      const Rules& rules);

    /// One frame of the lap: on Head the racer is given Target() as its destination.
    Step Follow(const engine::Component& self, const engine::NavMeshAgent& agent, const Paths& paths,
                const Rules& rules, bool path1Blocked, bool path2Blocked);
    /// The waypoint the racer heads for; null when the paths do not hold it.
    engine::GameObject* Target(const Paths& paths) const;

    /// The speed step: true in the frame the speed changes, `speed` then the new one.
    bool RandomSpeed(const Rules& rules, float seconds, int& speed);

    int currentLocation = 0;
    bool takingSidePath1 = false;
    bool takingSidePath2 = false;
    float newRandomTime = 0;
    float currentRandomTime = 0;

private:
    static bool Near(const engine::NavMeshAgent& agent, const engine::GameObject* point, float range);
    void ForkShot(const engine::Component& self, const Paths& paths, const Rules& rules,
                  engine::GameObject* camera, const char* field) const;
};

} // namespace brisal
