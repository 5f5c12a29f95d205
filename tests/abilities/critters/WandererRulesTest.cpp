// The rules every ambient creature shares: the ground probe with its mask, which paths are taken,
// the visibility watch that reports changes only, chatter's chance, and the agents' census.

#include "abilities/critters/WandererRules.h"
#include "tests/abilities/critters/WanderFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include <gmock/gmock.h>

namespace brisal::test {
namespace {

using engine::Vector3;

// Adds nothing to the shared fixture; it gives these rules a suite name of their own, and every
// test still starts from a freshly built floor and mesh.
class WandererRulesTest : public WanderTest {};

// The expected heights are top faces: the unit boxes centred at y 1 end at 1.5, and the floor, 1
// thick and centred at -0.5, ends at 0.
TEST_F(WandererRulesTest, GroundProbeHitsTheFirstColliderOfTheMask) {
    // A critter body (layer 12) and a trigger stand above the floor (layer 8).
    Box("Critter", {0, 1, 0}, {1, 1, 1}, kCreatures);
    engine::GameObject* volume = Box("Volume", {5, 1, 0}, {1, 1, 1});
    volume->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    struct Case {
        const char* name;
        Vector3 start;
        float length;
        int mask;
        engine::QueryTriggerInteraction triggers;
        bool hits;
        float y;
    };
    // A mask of -1 sets every layer bit, 1 << kGround keeps one, and ~(1 << kCreatures) clears
    // one. The short probe starts at 500 and ends at 400, far above the floor. The last start is
    // at x 100, while the floor reaches 40 to each side.
    const Case cases[] = {
        {"every layer meets the critter", {0, 5, 0}, 50, -1, engine::QueryTriggerInteraction::UseGlobal, true, 1.5f},
        {"the ground layer alone passes it", {0, 5, 0}, 50, 1 << kGround, engine::QueryTriggerInteraction::UseGlobal,
         true, 0.0f},
        {"all but the critters' layer", {0, 5, 0}, 50, ~(1 << kCreatures), engine::QueryTriggerInteraction::UseGlobal,
         true, 0.0f},
        {"too short to reach the ground", {0, 500, 0}, 100, 1 << kGround, engine::QueryTriggerInteraction::UseGlobal,
         false, 0.0f},
        {"from high above, 2000 long", {3, 500, 3}, 2000, 1 << kGround, engine::QueryTriggerInteraction::UseGlobal,
         true, 0.0f},
        {"a trigger counts by default", {5, 5, 0}, 50, -1, engine::QueryTriggerInteraction::UseGlobal, true, 1.5f},
        {"unless triggers are ignored", {5, 5, 0}, 50, -1, engine::QueryTriggerInteraction::Ignore, true, 0.0f},
        {"beyond the floor", {100, 5, 0}, 50, -1, engine::QueryTriggerInteraction::UseGlobal, false, 0.0f},
    };
    for (const Case& c : cases) {
        engine::RaycastHit hit;
        EXPECT_EQ(wander::GroundProbe(c.start, c.length, c.mask, hit, c.triggers), c.hits) << c.name;
        // On a miss there is no contact point to compare, so the y of those rows is a filler.
        if (c.hits) {
            EXPECT_NEAR(hit.point.y, c.y, 1e-3f) << c.name;
        }
    }
}

TEST_F(WandererRulesTest, PathsAreTakenWhenCompleteOrPartialAsAsked) {
    // A wall closes off the floor's far end: points there give partial paths.
    Box("Wall", {0, 1, 20}, {80, 3, 1})->AddComponent<engine::NavMeshSource>()->area = "Not Walkable";
    // SetUp built the mesh before the wall stood, so without this second build the far side would
    // still be reachable and no path would be partial.
    engine::NavMesh::Rebuild();
    // The wall is as wide as the floor (80) and stands at z 20, so an agent at the origin can
    // reach z 5 but not z 30.
    engine::NavMeshAgent* agent = Agent(Place("Walker", {0, 0, 0}));
    Frames(1);
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vector3 reachable(10, 0, 5);
    const Vector3 walledOff(10, 0, 30);
    struct Case {
        const char* name;
        Vector3 point;
        wander::PathAcceptance acceptance;
        bool taken;
    };
    const Case cases[] = {
        {"complete, complete only", reachable, wander::PathAcceptance::CompleteOnly, true},
        {"complete, partial allowed", reachable, wander::PathAcceptance::CompleteOrPartial, true},
        {"partial, complete only", walledOff, wander::PathAcceptance::CompleteOnly, false},
        {"partial, partial allowed", walledOff, wander::PathAcceptance::CompleteOrPartial, true},
    };
    for (const Case& c : cases) {
        agent->ResetPath();
        // Each row starts from the same known path. Its end lies about 18 units from the reachable
        // point, well over the 5 asked below, so an accepted path can't be mistaken for the old
        // one.
        ASSERT_TRUE(agent->SetDestination({-5, 0, -5}));
        const Vector3 before = agent->pathEndPosition();
        EXPECT_EQ(wander::TakePath(*agent, c.point, c.acceptance), c.taken) << c.name;
        if (c.taken) {
            EXPECT_GT(glm::distance(agent->pathEndPosition(), before), 5.0f) << c.name << ": the new path";
        } else {
            EXPECT_LT(glm::distance(agent->pathEndPosition(), before), 1e-3f) << c.name << ": the old path stays";
        }
    }
    // The point is reachable and the acceptance is the looser one, so the refusal can come from
    // the agent's state alone.
    agent->SetEnabled(false);
    EXPECT_FALSE(wander::TakePath(*agent, reachable, wander::PathAcceptance::CompleteOrPartial))
        << "an agent off the mesh takes nothing";
}

TEST_F(WandererRulesTest, VisibilityWatchReportsOnlyChanges) {
    engine::GameObject* creature = Place("Creature", {0, 0.5f, 10});
    Drawn(Place("Visual", {0, 0.5f, 10}, creature));
    wander::VisibilityWatch watch;
    // The renderer sits on the child, not on the creature, so Find has to search below the object
    // it is given.
    watch.Find(*creature);
    ASSERT_NE(watch.renderer(), nullptr);
    Film({0, 0.5f, 10});
    // Visibility follows from what the camera draws, so a frame has to pass between each camera
    // move and the question.
    Frames(1);
    bool visible = false;
    EXPECT_FALSE(watch.Changed(visible)) << "seen, as assumed at the start: no change";
    LookAway();
    Frames(1);
    // A change returns true and writes the new state into the argument; the next call without a
    // change returns false.
    ASSERT_TRUE(watch.Changed(visible));
    EXPECT_FALSE(visible);
    Frames(1);
    EXPECT_FALSE(watch.Changed(visible)) << "still unseen";
    Film({0, 0.5f, 10});
    Frames(1);
    ASSERT_TRUE(watch.Changed(visible));
    EXPECT_TRUE(visible);

    wander::VisibilityWatch none;
    none.Find(*Place("Bare", {0, 0, 0}));
    // The camera was on the other creature a moment ago, so this is a real change of view, which a
    // watch without a renderer must still not report.
    LookAway();
    Frames(1);
    EXPECT_FALSE(none.Changed(visible)) << "without a renderer nothing changes";
}

TEST_F(WandererRulesTest, ChatterPlaysOneClipInNOnAverage) {
    const std::vector<std::shared_ptr<engine::AudioClip>> clips = {AddClip("Critters/Baa", 0.5),
                                                                   AddClip("Critters/Moo", 0.5)};
    // The fixed seed makes the count the same on each run. A chance of 2 in 10 over 3000 calls
    // gives 600, with a standard deviation near 22, so the margin of 90 is about four of them.
    engine::Random random(7);
    int played = 0;
    for (int i = 0; i < 3000; ++i)
        played += wander::RandomChatter(random, 10, clips, 1.0f, {0, 0, 0}) ? 1 : 0;
    EXPECT_NEAR(played, 600, 90) << "2 clips in 10 draws";

    // Two generators with one seed stay equal only while they draw equally often, so b repeats by
    // hand the single draw expected of the call on a.
    engine::Random a(9), b(9);
    EXPECT_FALSE(wander::RandomChatter(a, 6, {}, 1.0f, {0, 0, 0}));
    b.Range(0, 6);
    EXPECT_EQ(a.GetState(), b.GetState()) << "an empty list still draws, so a seeded run stays the same";
    // A range of 0 leaves nothing to draw from and gives silence. With a range of 1 the draw can
    // land only on the single, null entry.
    EXPECT_FALSE(wander::RandomChatter(a, 0, clips, 1.0f, {0, 0, 0}));
    EXPECT_FALSE(wander::RandomChatter(a, 1, {nullptr}, 1.0f, {0, 0, 0})) << "a hole in the list is silence";
}

TEST_F(WandererRulesTest, PutOnLayerReachesEveryDescendant) {
    engine::GameObject* top = Place("Top", {0, 0, 0});
    engine::GameObject* mid = Place("Mid", {0, 0, 0}, top);
    engine::GameObject* leaf = Place("Leaf", {0, 0, 0}, mid);
    engine::GameObject* other = Place("Other", {0, 0, 0});
    // The leaf is two levels down, so setting the direct children alone would fail here. Other is
    // outside the tree and has to keep layer 0.
    wander::PutOnLayer(*top, kCreatures);
    EXPECT_EQ(top->layer(), kCreatures);
    EXPECT_EQ(mid->layer(), kCreatures);
    EXPECT_EQ(leaf->layer(), kCreatures);
    EXPECT_EQ(other->layer(), 0);
}

TEST_F(WandererRulesTest, CensusCountsAgentsOnTheirMeshOnceAMinute) {
    engine::NavMeshAgent* walking = Agent(Place("Walking", {1, 0, 1}));
    engine::NavMeshAgent* culled = Agent(Place("Culled", {2, 0, 2}));
    engine::NavMeshAgent* away = Agent(Place("Away", {200, 0, 0}));
    engine::NavMeshAgent* culledAway = Agent(Place("CulledAway", {200, 0, 5}));
    // All four agents are still enabled in this frame, so those above the floor can settle on the
    // mesh before two are switched off. The two at x 200 are far past the floor's edge at 40.
    Frames(1);
    culled->SetEnabled(false);
    culledAway->SetEnabled(false);
    wander::MeshCensus census;
    // Due adds up the time it is given: 59.9 is short of 60, 60.1 is due and leaves 0.1, then 59.1
    // is short and 60.1 is due again.
    EXPECT_FALSE(census.Due(59.9f));
    EXPECT_TRUE(census.Due(0.2f));
    EXPECT_FALSE(census.Due(59.0f)) << "the remainder carries over: due again at 120 s";
    EXPECT_TRUE(census.Due(1.0f));
    for (const engine::NavMeshAgent* agent : {walking, culled, away, culledAway})
        census.Count(agent);
    // A null agent raises the total but not the number on the mesh, which is why 5 are counted
    // from four agents.
    census.Count(nullptr);
    EXPECT_EQ(census.onMesh(), 2) << "the walking one, and the one switched off while standing on the mesh";
    EXPECT_EQ(census.total(), 5);
    // Report writes the line and then clears the counts, so it has to come after the checks on
    // them.
    census.Report("Sheep_Controller", *Place("Herd", {0, 0, 0}));
    EXPECT_EQ(log_.Count(engine::LogLevel::Debug, "[Sheep_Controller] Herd on mesh 2/5"), 1);
    EXPECT_EQ(census.total(), 0) << "a new count begins";
}

} // namespace
} // namespace brisal::test
