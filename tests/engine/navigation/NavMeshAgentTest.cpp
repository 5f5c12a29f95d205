// Agents on the navigation fixture: walking to a destination, stopping, being moved, warped,
// switched off and stranded.

#include "engine/navigation/NavMeshAgent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestPaths.h"

using namespace engine;

namespace {

// Walks agents over the "Navigation" scene of the physics fixture folder and checks where they end
// up and what they report on the way. SetUp loads the scene and keeps the Walker's agent in
// walker_; each test then gives orders, lets frames run through Frames or Arrive, and compares
// positions and distances. The expected numbers follow from the Walker's start near x -10, z -10.
// Paths are checked straight after SetDestination, so they must be ready when that call returns.
class NavMeshAgentTest : public brisal::test::EngineTest {
protected:
    // Makes the engine itself rather than through EngineTest::SetUp, because the fixture's data
    // path has to be in the config that MakeEngine gets. A frame runs after the load before the
    // walker is looked up.
    void SetUp() override {
        EngineConfig config;
        config.dataPath = brisal::test::FixtureFolder("physics");
        MakeEngine(config);
        SceneManager::LoadScene("Navigation");
        Frames(1);
        walker_ = GameObject::Find("Walker")->GetComponent<NavMeshAgent>();
    }
    // Frames until the agent holds still at the end of its path (at most `frames`).
    bool Arrive(NavMeshAgent* agent, int frames = 600) {
        return Eng().RunUntil(
            [&] {
                // Both halves are needed: an agent still braking can already be within its
                // stopping distance, and one halted by SetIsStopped has no velocity with its path
                // still ahead. The distance counts to the end of the path it has, so a partial
                // path can be finished too.
                return agent->remainingDistance() <= agent->stoppingDistance &&
                       agent->velocity() == Vector3(0.0f);
            },
            frames);
    }
    NavMeshAgent* walker_ = nullptr;
};

TEST_F(NavMeshAgentTest, WalksToItsDestinationAndStopsDead) {
    ASSERT_TRUE(walker_->isOnNavMesh());
    ASSERT_TRUE(walker_->SetDestination({-10, 0, -2}));
    EXPECT_TRUE(walker_->hasPath());
    // The path is found within the call, with no frame in between.
    EXPECT_FALSE(walker_->pathPending());
    EXPECT_EQ(walker_->pathStatus(), NavMeshPathStatus::PathComplete);
    // From z -10 to z -2 on a straight line is 8 units.
    EXPECT_NEAR(walker_->remainingDistance(), 8.0f, 0.1f);

    // Long enough to be well under way, short enough not to have arrived, so the checks below see
    // it in mid-walk.
    Frames(20);
    const float speed = glm::length(walker_->velocity());
    EXPECT_GT(speed, 1.0f);
    EXPECT_LE(speed, walker_->speed + 1e-3f);
    EXPECT_LT(walker_->remainingDistance(), 8.0f);
    EXPECT_GT(walker_->transform()->position().z, -10.0f);
    // It faces where it walks (+Z).
    EXPECT_GT(walker_->transform()->forward().z, 0.9f);

    ASSERT_TRUE(Arrive(walker_));
    EXPECT_EQ(walker_->velocity(), Vector3(0.0f));
    EXPECT_EQ(walker_->remainingDistance(), 0.0f);
    EXPECT_NEAR(walker_->transform()->position().x, -10.0f, 0.05f);
    EXPECT_NEAR(walker_->transform()->position().z, -2.0f, 0.05f);
    // Staying put afterwards.
    Frames(10);
    EXPECT_EQ(walker_->velocity(), Vector3(0.0f));
    EXPECT_NEAR(walker_->transform()->position().z, -2.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, ArrivesAtTheSpeedItIsGivenAndBrakesInTime) {
    walker_->speed = 8.0f;
    walker_->acceleration = 12.0f;
    ASSERT_TRUE(walker_->SetDestination({-10, 0, 10}));
    // The clock starts once the path is set, so the time taken covers the walk alone.
    const float start = Time::time();
    ASSERT_TRUE(Arrive(walker_));
    const float took = Time::time() - start;
    // 20 units at up to 8 per second, speeding up and braking at 12: a little over 3 s.
    EXPECT_GT(took, 20.0f / 8.0f);
    // Reaching 8 at 12 per second squared takes 0.67 s and 2.67 units, and braking takes the same.
    // The 14.67 units between take 1.83 s, about 3.17 s in all, inside the bounds of 2.5 s and 4
    // s.
    EXPECT_LT(took, 20.0f / 8.0f + 1.5f);
    EXPECT_NEAR(walker_->transform()->position().z, 10.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, StoppingDistanceAndBaseOffset) {
    walker_->stoppingDistance = 2.0f;
    walker_->baseOffset = 0.5f;
    ASSERT_TRUE(walker_->SetDestination({-10, 0, -2}));
    ASSERT_TRUE(Arrive(walker_));
    // The end is at z -2 and it halts 2 units short of it, at z -4.
    EXPECT_NEAR(walker_->transform()->position().z, -4.0f, 0.1f);
    EXPECT_NEAR(walker_->remainingDistance(), 2.0f, 0.1f);
    // The offset lifts the object alone; nextPosition stays at the height of the mesh.
    EXPECT_NEAR(walker_->transform()->position().y - walker_->nextPosition().y, 0.5f, 1e-4f);
}

TEST_F(NavMeshAgentTest, AreaMaskAndWallMakeItsPathPartial) {
    // Clears the one bit of "Mud" and leaves the other areas open, so the way north ends before
    // the mud.
    walker_->areaMask = ~(1 << NavMesh::GetAreaFromName("Mud"));
    ASSERT_TRUE(walker_->SetDestination({-10, 0, 10}));
    EXPECT_EQ(walker_->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(walker_->pathEndPosition().z, -1.0f);
    ASSERT_TRUE(Arrive(walker_));
    EXPECT_LT(walker_->transform()->position().z, -1.0f);

    // With all areas open again, the next path can be cut short by the wall alone and not by the
    // mask.
    walker_->areaMask = NavMesh::AllAreas;
    ASSERT_TRUE(walker_->SetDestination({10, 0, -10}));
    EXPECT_EQ(walker_->pathStatus(), NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(Arrive(walker_));
    EXPECT_LT(walker_->transform()->position().x, 4.5f);
}

TEST_F(NavMeshAgentTest, FollowsAPathCalculatedBefore) {
    NavMeshPath path;
    ASSERT_TRUE(walker_->CalculatePath({-4, 0, -10}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    Frames(3); // the path is a little old when it is used
    ASSERT_TRUE(walker_->SetPath(path));
    EXPECT_NEAR(walker_->remainingDistance(), 6.0f, 0.1f);
    ASSERT_TRUE(Arrive(walker_));
    EXPECT_NEAR(walker_->transform()->position().x, -4.0f, 0.05f);

    NavMeshPath invalid;
    // A path never calculated is refused, and the agent is left with no path at all.
    EXPECT_FALSE(walker_->SetPath(invalid));
    EXPECT_FALSE(walker_->hasPath());
}

TEST_F(NavMeshAgentTest, StoppedAgentsHoldStillAndGoOnWhenReleased) {
    ASSERT_TRUE(walker_->SetDestination({-10, 0, 0}));
    Frames(10);
    walker_->SetIsStopped(true);
    // Read with no frame after the stop and compared exactly below, so a stopped agent may not
    // coast even a little.
    const Vector3 at = walker_->transform()->position();
    Frames(10);
    EXPECT_EQ(walker_->velocity(), Vector3(0.0f));
    EXPECT_EQ(walker_->transform()->position(), at);
    // Stopping keeps the path, which is why releasing it is enough to go on without a new
    // SetDestination.
    EXPECT_TRUE(walker_->hasPath());
    walker_->SetIsStopped(false);
    ASSERT_TRUE(Arrive(walker_));
    EXPECT_NEAR(walker_->transform()->position().z, 0.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, MoveSlidesAlongTheMeshAndWarpJumps) {
    // Move acts at once, with no frame needed, and the mesh's edge holds it: from x -10 it ends
    // between 3 and 4.5 instead of at 10.
    walker_->Move({20, 0, 0}); // into the wall
    EXPECT_LT(walker_->transform()->position().x, 4.5f);
    EXPECT_GT(walker_->transform()->position().x, 3.0f);
    EXPECT_TRUE(walker_->Warp({10, 0, 10}));
    EXPECT_NEAR(walker_->transform()->position().x, 10.0f, 0.05f);
    // A point with no mesh near it is refused, and the agent stays where the last warp put it.
    EXPECT_FALSE(walker_->Warp({100, 0, 100}));
    EXPECT_TRUE(walker_->isOnNavMesh());
    EXPECT_NEAR(walker_->transform()->position().x, 10.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, MovingTheObjectByHandPlacesTheAgentThere) {
    walker_->transform()->SetPosition({-12, 0, 12});
    Frames(1);
    EXPECT_NEAR(walker_->nextPosition().x, -12.0f, 0.05f);
    EXPECT_NEAR(walker_->nextPosition().z, 12.0f, 0.05f);
    // The path starts from the place taken up by hand: z 12 to z 14 is 2 units.
    ASSERT_TRUE(walker_->SetDestination({-12, 0, 14}));
    EXPECT_NEAR(walker_->remainingDistance(), 2.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, DisabledAgentsAreOffTheMeshUntilEnabledAgain) {
    walker_->SetEnabled(false);
    EXPECT_FALSE(walker_->isOnNavMesh());
    EXPECT_FALSE(walker_->SetDestination({-10, 0, 0}));
    walker_->transform()->SetPosition({12, 0, 0}); // teleport while off, as the game does
    walker_->SetEnabled(true);
    // Enabling places the agent from the object's position at once; no frame runs before these
    // checks.
    EXPECT_TRUE(walker_->isOnNavMesh());
    EXPECT_NEAR(walker_->nextPosition().x, 12.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, AStrandedAgentReportsOffMeshAndWarnsOnce) {
    auto* stranded = GameObject::Find("Stranded")->GetComponent<NavMeshAgent>();
    EXPECT_FALSE(stranded->isOnNavMesh());
    EXPECT_FALSE(stranded->SetDestination({0, 0, 0}));
    NavMeshPath path;
    EXPECT_FALSE(stranded->CalculatePath({0, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    stranded->Move({1, 0, 0});
    Frames(30);
    EXPECT_EQ(stranded->transform()->position(), Vector3(0, 30, 0));
    // Two refused requests, a Move and 30 frames still leave a single warning.
    EXPECT_EQ(log_.Count(LogLevel::Warning, "Stranded"), 1);
    EXPECT_TRUE(stranded->Warp({1, 0, 1}));
    EXPECT_TRUE(stranded->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, AGateClosingOnItsWayMakesThePathPartial) {
    ASSERT_TRUE(walker_->SetDestination({-10, 0, 12}));
    EXPECT_EQ(walker_->pathStatus(), NavMeshPathStatus::PathComplete);
    // Looks through the scene's root objects by name; were no gate found, the path would stay
    // complete and the check below would fail.
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
        if (root->name() == "Gate")
            root->SetActive(true);
    Frames(1);
    // No new SetDestination is given: the agent must find by itself that the mesh changed.
    EXPECT_EQ(walker_->pathStatus(), NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(Arrive(walker_, 1200));
    EXPECT_LT(walker_->transform()->position().z, 8.0f);
}

// The length of a path through its corners.
float LengthOf(const NavMeshPath& path) {
    float length = 0.0f;
    // Starts at the second corner, so a path with one corner or none has length 0.
    for (size_t i = 1; i < path.corners.size(); ++i)
        length += glm::length(path.corners[i] - path.corners[i - 1]);
    return length;
}

TEST_F(NavMeshAgentTest, SteersAtTheCornersOfItsPathAsThePathChanges) {
    // A pillar in the way, so the path bends at the corners cut around it.
    GameObject* pillar = GameObject::Create("Pillar");
    pillar->transform()->SetPosition({-10, 0.5f, -4});
    // Covers x -13 to -7 and z -5 to -3, right across the straight line from z -10 to z 4.
    pillar->AddComponent<NavMeshObstacle>()->size = Vector3(6, 1, 2);
    Frames(1);
    ASSERT_TRUE(walker_->SetDestination({-10, 0, 4}));
    // At least four corners: the start, two bends and the end.
    ASSERT_GT(walker_->path().corners.size(), 3u);
    // It walks past a corner of its own first, then its path changes in each of the other ways.
    // Each frame it steers at the first corner a fresh look found before the frame (unless the
    // frame itself moved it or changed the mesh), and has the fresh path's length left after it.
    Vector3 corner = walker_->steeringTarget();
    int cornersPassed = 0;
    bool changedInFrame = false;
    for (int frame = 1; frame <= 600 && walker_->remainingDistance() > 0.5f; ++frame) {
        switch (frame) {
        case 150: // a new destination
            // The new path is there before it is copied below, so this frame is still checked like
            // an ordinary one.
            ASSERT_TRUE(walker_->SetDestination({-4, 0, 6}));
            break;
        case 190: // moved by hand
            walker_->transform()->SetPosition(walker_->transform()->position() + Vector3(0.5f, 0, 0));
            changedInFrame = true;
            break;
        case 230: // the mesh changes under it: the pillar goes
            pillar->SetActive(false);
            changedInFrame = true;
            break;
        default:
            changedInFrame = false;
            break;
        }
        // A copy taken before the frame. Corner 0 is where the agent stands and corner 1 is the
        // next one to steer at, hence the need for two.
        const NavMeshPath before = walker_->path();
        ASSERT_GE(before.corners.size(), 2u) << "frame " << frame;
        Frames(1);
        if (!changedInFrame) {
            EXPECT_EQ(walker_->steeringTarget(), before.corners[1]) << "frame " << frame;
        }
        EXPECT_NEAR(walker_->remainingDistance(), LengthOf(walker_->path()), 1e-3f) << "frame " << frame;
        // Counted just before frame 150, since later changes of target come from the new
        // destination, the push or the missing pillar.
        if (frame < 150 && walker_->steeringTarget() != corner) {
            corner = walker_->steeringTarget();
            ++cornersPassed;
        }
    }
    EXPECT_GE(cornersPassed, 2);
    EXPECT_TRUE(Arrive(walker_));
}

} // namespace
