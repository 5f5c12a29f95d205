// The path races: the waypoint rule and its forks as a table on the course, the paths checked at
// load, an armadillo turned onto both side paths by its blocks and finishing (saved, and waiting at
// the finish at the next load), the blocks' push points, and the monkey race's missing monkeys.

#include "abilities/markers/ReduzeAbility_Object.h"
#include "core/save/Serializer.h"
#include "puzzles/pattern/PuzzleSteps.h"
#include "puzzles/races/Block_ArmadilloRun.h"
#include "puzzles/races/Puzzle_ArmadilloRace.h"
#include "puzzles/races/Puzzle_LobsterRace.h"
#include "puzzles/races/Puzzle_MonkeyRace.h"
#include "puzzles/races/RaceCourse.h"
#include "tests/abilities/animals/AnimalFixture.h"
#include "tests/support/LogLines.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/SphereCollider.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Checks the waypoint rule on its own and then in whole races. The table test sets a course's
// index and side flags, calls Follow once and compares the returned step and the changed course,
// without running frames. The armadillo fixture lets an agent run over open ground with the forks
// set straight on the race, while the block test goes from a push on a marker to the race's
// blocked flag. Fork and rejoin values are indices into lists of placed objects, so inserting a
// waypoint shifts their meaning.
class RaceTest : public AnimalTest {
protected:
    // Waypoint order is the order of the list and the names carry the index, so index 1 of the
    // main loop is the object M1 at x 10.
    RaceCourse::Path Path(const std::string& name, std::initializer_list<engine::Vector3> points) {
        RaceCourse::Path path;
        int i = 0;
        for (const engine::Vector3& p : points)
            path.push_back(Place(name + std::to_string(i++), p));
        return path;
    }
};

// A course: main loop of five with the fork at 1, side path 1 of three with the fork at 1, side
// path 2 of two. The racer stands where each row puts it and the course says what follows.
TEST_F(RaceTest, TheWaypointRuleFollowsTheForksAndRejoinsPerRacer) {
    const RaceCourse::Path main = Path("M", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
    const RaceCourse::Path side1 = Path("S", {{10, 0, 10}, {10, 0, 20}, {10, 0, 30}});
    const RaceCourse::Path side2 = Path("T", {{10, 0, 20}, {20, 0, 20}});
    // The number after a path is the index of the fork on it: M1 on the loop, S1 on side path 1.
    // S1 and T0 share the spot {10, 0, 20}, so a racer switching there already stands at its first
    // new waypoint.
    const RaceCourse::Paths paths{main, 1, side1, 1, side2, nullptr, nullptr};
    // The second value is the loop index for coming back from side path 1, so the same end leads
    // to waypoint 2 here and to 0 under the lobster's rules. The last two are the speed range.
    const RaceCourse::Rules armadillo{70, 2, 18, 24};
    const RaceCourse::Rules lobster{40, 0, 5, 7};
    auto* agent = Place("Racer")->AddComponent<engine::NavMeshAgent>();
    agent->SetEnabled(false);

    const struct {
        const char* what;
        // Index on the path the racer is on: the loop, or a side path when its flag is set. So 2
        // with side1 set means S2, not M2.
        int at;
        // A blocked flag counts at its own fork: the wrap row has both set and still goes from 4
        // to 0, since M4 is not a fork.
        bool side1, side2, blocked1, blocked2;
        engine::Vector3 racer;
        const RaceCourse::Rules* rules;
        RaceCourse::Step step;
        // Index on the path named by the two flags that follow. After a switch it is 0, the start
        // of the new path; at the finish it stays put, as in the last row, where 1 remains 1.
        int next;
        bool nextSide1, nextSide2;
    } cases[] = {
        {"exactly 2 units off is not there",
         0,
         false,
         false,
         false,
         false,
         {2, 0, 0},
         &armadillo,
         RaceCourse::Step::Waiting,
         0,
         false,
         false},
        {"under 2 units is there",
         0,
         false,
         false,
         false,
         false,
         {1.9f, 0, 0},
         &armadillo,
         RaceCourse::Step::Head,
         1,
         false,
         false},
        {"open fork: on along the loop",
         1,
         false,
         false,
         false,
         false,
         {10, 0, 0},
         &armadillo,
         RaceCourse::Step::Head,
         2,
         false,
         false},
        {"blocked fork: onto side path 1, no destination",
         1,
         false,
         false,
         true,
         false,
         {10, 0, 0},
         &armadillo,
         RaceCourse::Step::Switched,
         0,
         true,
         false},
        {"past the last loop waypoint: wraps",
         4,
         false,
         false,
         true,
         true,
         {40, 0, 0},
         &armadillo,
         RaceCourse::Step::Head,
         0,
         false,
         false},
        {"side path 1 ends: the armadillo rejoins at 2",
         2,
         true,
         false,
         false,
         false,
         {10, 0, 30},
         &armadillo,
         RaceCourse::Step::Head,
         2,
         false,
         false},
        {"side path 1 ends: the lobster rejoins at 0",
         2,
         true,
         false,
         false,
         false,
         {10, 0, 30},
         &lobster,
         RaceCourse::Step::Head,
         0,
         false,
         false},
        {"second fork blocked: onto side path 2",
         1,
         true,
         false,
         false,
         true,
         {10, 0, 20},
         &lobster,
         RaceCourse::Step::Switched,
         0,
         false,
         true},
        {"second fork open: on along side path 1",
         1,
         true,
         false,
         true,
         false,
         {10, 0, 20},
         &lobster,
         RaceCourse::Step::Head,
         2,
         true,
         false},
        {"side path 2 on",
         0,
         false,
         true,
         true,
         true,
         {10, 0, 20},
         &armadillo,
         RaceCourse::Step::Head,
         1,
         false,
         true},
        {"side path 2's last waypoint is the finish",
         1,
         false,
         true,
         true,
         true,
         {20, 0, 20},
         &armadillo,
         RaceCourse::Step::Finish,
         1,
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh course per row, since Follow writes its result into the course and the next row
        // must not inherit it.
        RaceCourse course;
        course.currentLocation = c.at;
        course.takingSidePath1 = c.side1;
        course.takingSidePath2 = c.side2;
        agent->transform()->SetPosition(c.racer);
        EXPECT_EQ(course.Follow(*agent, *agent, paths, *c.rules, c.blocked1, c.blocked2), c.step);
        EXPECT_EQ(course.currentLocation, c.next);
        EXPECT_EQ(course.takingSidePath1, c.nextSide1);
        EXPECT_EQ(course.takingSidePath2, c.nextSide2);
    }
}

TEST_F(RaceTest, PathsThatReadPastTheirEndAreReportedNamingTheRacer) {
    const RaceCourse::Path three = Path("A", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    const RaceCourse::Path two = Path("B", {{0, 0, 0}, {1, 0, 0}});
    const RaceCourse::Path none;
    const RaceCourse::Rules armadillo{70, 2, 18, 24};
    // Indices count from 0, so a path of three ends at 2. A loop of two therefore fails a rejoin
    // at 2, and a fork at 3 fails on a loop of three. Each row breaks one condition, which keeps
    // the expected error count at 1.
    const struct {
        const char* what;
        RaceCourse::Paths paths;
        const char* complaint;
    } cases[] = {
        {"a loop of two cannot rejoin at 2", {two, 1, three, 1, two, nullptr, nullptr}, "rejoin"},
        {"the first fork past the loop", {three, 3, three, 1, two, nullptr, nullptr}, "first fork 3"},
        {"the second fork past side path 1", {three, 1, two, 2, two, nullptr, nullptr}, "second fork 2"},
        {"no second side path", {three, 1, three, 1, none, nullptr, nullptr}, "no finish"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        EXPECT_FALSE(RaceCourse::Check(*reduze_->transform(), "Armadillo", c.paths, armadillo));
        EXPECT_EQ(Errors(log, {"racer 'Armadillo'", c.complaint}), 1);
    }
    // The shortest loop that still passes: its last index, 2, is the armadillo's rejoin point.
    EXPECT_TRUE(RaceCourse::Check(*reduze_->transform(), "Armadillo",
                                  {three, 1, three, 1, two, nullptr, nullptr}, armadillo));
}

// A small armadillo course on open ground, each side path starting at its fork.
class ArmadilloRaceTest : public RaceTest {
protected:
    // The loop is a square of 40 a side with its fork at corner 1, {20, 0, -20}. Side1's middle
    // point and Side2's start both lie at the origin, which makes {-10, 0, 0} the finish. The body
    // starts on loop waypoint 0.
    void MakeRace() {
        Ground();
        engine::GameObject* body = Place("Armadillo", {-20, 0, -20});
        agent_ = body->AddComponent<engine::NavMeshAgent>();
        race_ = Place("ArmadilloRace", {0, 0, 0})->AddComponent<Puzzle_ArmadilloRace>();
        race_->ArmadilloNavMesh = agent_;
        race_->ArmadilloAnimations = TestAnimator(body, {"Roll", "StopRoll", "Speed"});
        race_->ArmadilloNavMeshLocations =
            Path("Loop", {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}});
        race_->SidePathLocation1 = 1;
        race_->ArmadilloNavMeshLocationsSidePath1 = Path("Side1", {{20, 0, -20}, {0, 0, 0}, {0, 0, 10}});
        race_->SidePathLocation2 = 1;
        race_->ArmadilloNavMeshLocationsSidePath2 = Path("Side2", {{0, 0, 0}, {-10, 0, 0}});
    }
    Puzzle_ArmadilloRace* race_ = nullptr;
    engine::NavMeshAgent* agent_ = nullptr;
};

TEST_F(ArmadilloRaceTest, BothForksBlockedTheArmadilloFinishesSavedAndWaitsThereAtTheNextLoad) {
    MakeRace();
    Frames(1);
    EXPECT_GE(agent_->speed, 18.0f);
    EXPECT_LE(agent_->speed, 24.0f);
    race_->OnPath1Blocked(true);
    race_->OnPath2Blocked(true);
    // The way is 40 units to the fork, about 28 to the origin and 10 to the finish, some 78 in
    // all. At the slowest speed of 18 that is under 4.5 s, so 15 s leave room for turning and
    // speeding up.
    Eng().RunSeconds(15);
    ASSERT_TRUE(race_->isComplete);
    EXPECT_TRUE(PuzzleSteps::Load(*race_));
    EXPECT_LT(glm::distance(agent_->transform()->position(), engine::Vector3(-10, 0, 0)), 0.5f);

    // The next load: at the finish at once, still.
    engine::GameObject* again = Place("Armadillo2", {20, 0, 20});
    agent_ = again->AddComponent<engine::NavMeshAgent>();
    auto* second = Place("ArmadilloRace2")->AddComponent<Puzzle_ArmadilloRace>();
    // Saved under the second race's own key before its first frame, so completion comes from the
    // save. Its body stands about 36 units from the finish, too far to run in one frame.
    Serializer::OnSave(PuzzleSteps::Key(*second), true);
    second->ArmadilloNavMesh = agent_;
    second->ArmadilloNavMeshLocations = race_->ArmadilloNavMeshLocations;
    second->SidePathLocation1 = 1;
    second->ArmadilloNavMeshLocationsSidePath1 = race_->ArmadilloNavMeshLocationsSidePath1;
    second->SidePathLocation2 = 1;
    second->ArmadilloNavMeshLocationsSidePath2 = race_->ArmadilloNavMeshLocationsSidePath2;
    Frames(1);
    EXPECT_TRUE(second->isComplete);
    Eng().RunSeconds(3);
    EXPECT_EQ(agent_->speed, 0.0f);
    EXPECT_LT(glm::distance(agent_->transform()->position(), engine::Vector3(-10, 0, 0)), 0.5f);
}

TEST_F(ArmadilloRaceTest, OpenForksKeepTheArmadilloOnItsLoop) {
    MakeRace();
    // At 18 to 24 a second, 12 s are worth 216 to 288 units, more than a lap of 160, so the fork
    // at corner 1 is passed even at the slowest.
    Eng().RunSeconds(12);
    EXPECT_FALSE(race_->isComplete);
    EXPECT_FALSE(race_->course.takingSidePath1);
    EXPECT_FALSE(race_->course.takingSidePath2);
}

TEST_F(RaceTest, ABlockSwapsItsPushPointsSetsItsForkAndStartsOpen) {
    auto* race = Place("ArmadilloRace")->AddComponent<Puzzle_ArmadilloRace>();
    engine::GameObject* blockBody = Place("Block2", {5, 0, 0});
    auto* block = blockBody->AddComponent<Block_ArmadilloRun>();
    // 2 ties the block to the second fork: pushing it must change path2Blocked and leave
    // path1Blocked alone.
    block->MyID = 2;
    block->ScriptArmadillowRun = race;
    block->MyAnimator = TestAnimator(blockBody, {"Push:Int"});
    ReduzeAbility_Object* points[2] = {};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* point = Place(i == 0 ? "PushIn" : "PushBack", {5, 0, float(i)}, blockBody);
        point->AddComponent<engine::SphereCollider>();
        points[i] = point->AddComponent<ReduzeAbility_Object>();
        point->AddComponent<BlockTrigger_ArmadilloRun>()->PushableBlockScript = block;
    }
    block->Trigger1 = points[0];
    block->Trigger2 = points[1];
    // Blocked beforehand, so that the open fork after the first frame is shown to be the block's
    // doing and not just the flag's starting value.
    race->OnPath2Blocked(true);
    Frames(1);
    auto on = [&](int i) { return points[i]->GetComponent<engine::SphereCollider>()->enabled(); };
    EXPECT_FALSE(race->path2Blocked); // open at load, whatever was saved
    EXPECT_TRUE(on(0));
    EXPECT_FALSE(on(1));

    // The push comes as the ability message on the point's object, with its marker as the
    // argument. One push sets the fork, Push and the save, and swaps the colliders, so that the
    // opposite push is the one on offer next.
    points[0]->gameObject()->BroadcastMessage("OnActivateAbility",
                                              static_cast<engine::Component*>(points[0]));
    EXPECT_TRUE(race->path2Blocked);
    EXPECT_FALSE(race->path1Blocked);
    EXPECT_EQ(block->MyAnimator->GetInteger("Push"), 1);
    EXPECT_FALSE(on(0));
    EXPECT_TRUE(on(1));
    EXPECT_TRUE(PuzzleSteps::Load(*block));

    // The way back undoes all of it: the fork opens, Push returns to 0 and the save turns false.
    points[1]->gameObject()->BroadcastMessage("OnActivateAbility",
                                              static_cast<engine::Component*>(points[1]));
    EXPECT_FALSE(race->path2Blocked);
    EXPECT_EQ(block->MyAnimator->GetInteger("Push"), 0);
    EXPECT_TRUE(on(0));
    EXPECT_FALSE(PuzzleSteps::Load(*block));
}

TEST_F(RaceTest, TheMonkeyRaceSendsMonkeysOffAndLeavesOutTheOnesWithoutAnimator) {
    Ground();
    auto* race = Place("MonkeyRace")->AddComponent<Puzzle_MonkeyRace>();
    race->GoToTarget = Place("Target", {0, 0, 20});
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* monkey = Place("Monkey" + std::to_string(i), {float(i * 3), 0, -10});
        race->MonkeyNavMesh.push_back(monkey->AddComponent<engine::NavMeshAgent>());
    }
    // Three agents but two entries, the second null: monkey 1 has an empty entry and monkey 2 none
    // at all. Both are left without a path, and the mismatch is reported once.
    race->MonkeyAnimations = {TestAnimator(race->MonkeyNavMesh[0]->gameObject(), {"Idle", "Jump", "Walk"}),
                              nullptr};
    engine::LogCapture log;
    Eng().RunSeconds(12);
    EXPECT_EQ(Errors(log, {"MonkeyRace", "'MonkeyAnimations'", "hold 3 and 2"}), 1);
    EXPECT_NE(race->MonkeyNavMesh[0]->destination(), engine::Vector3(0, 0, 0));
    EXPECT_FALSE(race->MonkeyNavMesh[1]->hasPath());
    EXPECT_FALSE(race->MonkeyNavMesh[2]->hasPath());
    Eng().RunSeconds(20); // 30 units at 3 to 5 a second
    EXPECT_EQ(race->winner.Get(), race->MonkeyNavMesh[0]->gameObject());
    // Counted over all lines since the start, because the race runs on after the arrival and must
    // still name its winner once.
    int named = 0;
    for (const auto& line : log.Lines())
        named += line.text.find("is first at the target") != std::string::npos;
    EXPECT_EQ(named, 1);
}

} // namespace
} // namespace brisal::test
