// What an agent keeps between frames instead of making it again: its query filter, made again
// when its area mask or the area costs change, and, resting at its end, the knowledge that the
// move to the end changes nothing, dropped when it was moved, its end or the mesh changed.

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A 12 x 12 floor with a 4 x 6 patch of "Slow" ground in its middle, and an agent at its west
// side: the straight way east crosses the patch.
class AgentOnPatchedFloor : public brisal::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({6, -0.5f, 6});
        floor->AddComponent<BoxCollider>()->SetSize({12, 1, 12});
        floor->AddComponent<NavMeshSource>();
        GameObject* patch = GameObject::Create("Patch");
        patch->transform()->SetPosition({6, -0.09f, 6});
        patch->AddComponent<BoxCollider>()->SetSize({4, 0.22f, 6});
        patch->AddComponent<NavMeshSource>()->area = "Slow";
        NavMesh::Rebuild();
        GameObject* walker = GameObject::Create("Walker");
        walker->transform()->SetPosition({1.5f, 0, 6});
        agent_ = walker->AddComponent<NavMeshAgent>();
        slow_ = NavMesh::GetAreaFromName("Slow");
    }
    float LengthTo(const Vector3& target) {
        NavMeshPath path;
        EXPECT_TRUE(agent_->CalculatePath(target, path));
        return path.Length();
    }
    NavMeshAgent* agent_ = nullptr;
    int slow_ = -1;
};

TEST_F(AgentOnPatchedFloor, ItsFilterFollowsTheAreaCostsAndItsMask) {
    ASSERT_GE(slow_, 0);
    ASSERT_TRUE(agent_->isOnNavMesh());
    const Vector3 east{10.5f, 0, 6};
    const float straight = LengthTo(east);
    EXPECT_NEAR(straight, 9.0f, 0.1f);

    // Dear ground is walked around once its cost is raised, and crossed again once it is cheap.
    NavMesh::SetAreaCost(slow_, 50.0f);
    EXPECT_GT(LengthTo(east), straight + 1.0f);
    NavMesh::SetAreaCost(slow_, 1.0f);
    EXPECT_NEAR(LengthTo(east), straight, 1e-3f);

    // Without the patch's area in its mask it goes around it whatever the cost.
    agent_->areaMask = ~(1 << slow_);
    EXPECT_GT(LengthTo(east), straight + 1.0f);
    agent_->areaMask = NavMesh::AllAreas;
    EXPECT_NEAR(LengthTo(east), straight, 1e-3f);
}

TEST_F(AgentOnPatchedFloor, ARestingAgentStaysExactlyAtItsEndUntilSomethingChanges) {
    auto rest = [&](const Vector3& target) {
        EXPECT_TRUE(agent_->SetDestination(target));
        EXPECT_TRUE(Eng().RunUntil([&] { return agent_->remainingDistance() == 0.0f; }, 600));
        Frames(2);
        return agent_->nextPosition();
    };
    const Vector3 end = rest({4, 0, 10});
    EXPECT_NEAR(end.x, 4.0f, 0.05f);
    Frames(5);
    EXPECT_EQ(agent_->nextPosition(), end);
    EXPECT_EQ(agent_->transform()->position(), end);
    EXPECT_EQ(agent_->velocity(), Vector3(0.0f));

    // Nudged by less than counts as leaving, it is put back on its end.
    agent_->Move({4e-4f, 0, 0});
    EXPECT_NE(agent_->nextPosition(), end);
    Frames(1);
    EXPECT_EQ(agent_->nextPosition(), end);

    // A new end, then the mesh cut under it: each time it rests where it is sent or pushed.
    const Vector3 other = rest({8, 0, 10});
    EXPECT_NEAR(other.x, 8.0f, 0.05f);
    GameObject* block = GameObject::Create("Block");
    block->transform()->SetPosition({8, 0.5f, 10});
    block->AddComponent<NavMeshObstacle>()->size = Vector3(1, 1, 1);
    Frames(1);
    EXPECT_TRUE(Eng().RunUntil([&] { return agent_->velocity() == Vector3(0.0f); }, 600));
    Frames(2);
    const Vector3 pushed = agent_->nextPosition();
    EXPECT_GT(glm::length(pushed - other), 0.5f);
    Frames(5);
    EXPECT_EQ(agent_->nextPosition(), pushed);
}

} // namespace
