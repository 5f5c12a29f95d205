/*
 * Walks a racer through three waypoint lists, with one index into the list in use. The racer calls
 * Follow each frame with its agent and the two blocked flags; Follow moves currentLocation or the
 * side-path flags and answers with a Step, and on Head the racer asks Target for its destination.
 * Check belongs before the first Follow, since it reports the bad indexes and unset waypoints that
 * would leave Follow waiting. RandomSpeed keeps two timers of its own and does not touch the place
 * on the lap.
 */
#include "puzzles/races/RaceCourse.h"

#include "puzzles/pattern/PuzzleSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"

namespace brisal {

bool RaceCourse::Check(const engine::Component& self, const char* racer, const Paths& paths,
                       const Rules& rules) {
    bool ok = true;
    const int main = static_cast<int>(paths.main.size());
    const int side1 = static_cast<int>(paths.side1.size());
    // rejoinAt is an index into the main loop: with rejoinAt 5 the loop needs at least 6
    // waypoints. The test for 0 still catches an empty loop when rejoinAt is negative.
    if (main <= rules.rejoinAt || main == 0) {
        self.LogError("racer '{}': the main loop holds {} waypoints, it needs more than {} to rejoin it",
                      racer, main, rules.rejoinAt);
        ok = false;
    }
    if (paths.fork1 < 0 || paths.fork1 >= main) {
        self.LogError("racer '{}': the first fork {} lies past the main loop of {} waypoints", racer,
                      paths.fork1, main);
        ok = false;
    }
    if (paths.fork2 < 0 || paths.fork2 >= side1) {
        self.LogError("racer '{}': the second fork {} lies past the first side path of {} waypoints", racer,
                      paths.fork2, side1);
        ok = false;
    }
    if (paths.side2.empty()) {
        self.LogError("racer '{}': the second side path is empty; there is no finish", racer);
        ok = false;
    }
    // The tests above add up their reports; this one stops at the first unset waypoint, so a
    // half-filled path gives one message.
    for (const Path* path : {&paths.main, &paths.side1, &paths.side2})
        for (const engine::Ref<engine::GameObject>& point : *path)
            if (!point) {
                self.LogError("racer '{}': a waypoint of its paths is not set", racer);
                return false;
            }
    return ok;
}

engine::GameObject* RaceCourse::Target(const Paths& paths) const {
    const Path& path = takingSidePath2 ? paths.side2 : takingSidePath1 ? paths.side1 : paths.main;
    // An index outside the list gives null, which Near takes as not reached, so Follow keeps
    // answering Waiting.
    if (currentLocation < 0 || currentLocation >= static_cast<int>(path.size()))
        return nullptr;
    return path[static_cast<size_t>(currentLocation)].Get();
}

bool RaceCourse::Near(const engine::NavMeshAgent& agent, const engine::GameObject* point, float range) {
    return point && glm::distance(agent.transform()->position(), point->transform()->position()) < range;
}

// Must run before Follow moves currentLocation, because Target then still gives the fork's
// waypoint. The range is measured from Reduze to the fork, not from the racer.
void RaceCourse::ForkShot(const engine::Component& self, const Paths& paths, const Rules& rules,
                          engine::GameObject* camera, const char* field) const {
    const engine::GameObject* root = PuzzleSteps::ReduzeRoot();
    const engine::GameObject* fork = Target(paths);
    if (!root || !fork)
        return;
    if (glm::distance(root->transform()->position(), fork->transform()->position()) < rules.cameraRange)
        PuzzleSteps::Shot(self, camera, field, E_CameraTransitions::Fade, kForkShot);
}

RaceCourse::Step RaceCourse::Follow(const engine::Component& self, const engine::NavMeshAgent& agent,
                                    const Paths& paths, const Rules& rules, bool path1Blocked,
                                    bool path2Blocked) {
    if (!Near(agent, Target(paths), kReached))
        return Step::Waiting;
    if (takingSidePath2) {
        // The index stays on the last waypoint, so Finish comes again on each call while the agent
        // is within reach. With 3 waypoints that is index 2.
        if (currentLocation + 1 >= static_cast<int>(paths.side2.size()))
            return Step::Finish;
        ++currentLocation;
        return Step::Head;
    }
    if (takingSidePath1) {
        if (currentLocation == paths.fork2) {
            ForkShot(self, paths, rules, paths.camera2, "CameraPos2");
            if (path2Blocked) {
                currentLocation = 0;
                takingSidePath1 = false;
                takingSidePath2 = true;
                self.LogInfo("takes the second side path");
                return Step::Switched;
            }
        }
        // Past the end of the first side path the lap goes on in the main loop: with 4 waypoints,
        // index 3 becomes 4 and is replaced by rejoinAt.
        if (++currentLocation >= static_cast<int>(paths.side1.size())) {
            takingSidePath1 = false;
            currentLocation = rules.rejoinAt;
        }
        return Step::Head;
    }
    if (currentLocation == paths.fork1) {
        ForkShot(self, paths, rules, paths.camera1, "CameraPos1");
        if (path1Blocked) {
            currentLocation = 0;
            takingSidePath1 = true;
            self.LogInfo("takes the first side path");
            return Step::Switched;
        }
    }
    if (++currentLocation >= static_cast<int>(paths.main.size()))
        currentLocation = 0;
    return Step::Head;
}

bool RaceCourse::RandomSpeed(const Rules& rules, float seconds, int& speed) {
    // Both timers start at 0, so the first call with time passed picks a speed at once. Later
    // changes wait until more than the drawn 2 or 3 s have added up; until then `speed` is left as
    // it was.
    currentRandomTime += seconds;
    if (currentRandomTime <= newRandomTime)
        return false;
    speed = engine::Random::Global().RangeInclusive(rules.minSpeed, rules.maxSpeed);
    newRandomTime = static_cast<float>(engine::Random::Global().RangeInclusive(2, 3));
    currentRandomTime = 0;
    return true;
}

} // namespace brisal
