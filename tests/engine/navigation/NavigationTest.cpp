// The navigation fixture: a floor split by a wall, with a strip of "Mud" across its left half
// and a gate (an obstacle, off at first) further north. Paths, sampling and areas on it.

#include "engine/core/GameObject.h"
#include "engine/math/QuaternionMath.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/navigation/MeshText.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestPaths.h"

#include "DetourNavMesh.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace brisal::test {

class NavigationFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineConfig config;
        config.dataPath = brisal::test::FixtureFolder("physics");
        MakeEngine(config);
        SceneManager::LoadScene("Navigation");
        Frames(1);
    }
    static int Mask(const char* area) { return 1 << NavMesh::GetAreaFromName(area); }
};

} // namespace brisal::test

namespace {

using brisal::test::NavigationFixture;
using NavigationTest = NavigationFixture;

TEST_F(NavigationTest, AreasHaveTheirNumbersAndSceneAreasAreDefined) {
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), 1);
    EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), 2);
    EXPECT_EQ(NavMesh::GetAreaFromName("Mud"), 3);
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
    EXPECT_EQ(NavMesh::GetAreaCost(2), 2.0f);
}

TEST_F(NavigationTest, SamplingFindsTheNearestPointOfTheMaskedAreas) {
    ASSERT_TRUE(NavMesh::HasMesh());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-10, 1, -10}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -10.0f, 0.05f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
    EXPECT_EQ(hit.mask, Mask("Walkable"));

    // On the mud: itself with every area, the walkable edge a unit away without it.
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 0.1f, 0}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, Mask("Mud"));
    EXPECT_FALSE(NavMesh::SamplePosition({-5, 0.1f, 0}, hit, 0.5f, Mask("Walkable")));
    EXPECT_FALSE(hit.hit);
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 0.1f, 0}, hit, 3.0f, Mask("Walkable")));
    EXPECT_NEAR(std::abs(hit.position.z), 1.0f, 0.25f);
    EXPECT_EQ(hit.mask, Mask("Walkable"));

    // Off the mesh: far above it, on top of the wall, outside the floor.
    EXPECT_FALSE(NavMesh::SamplePosition({-10, 30, -10}, hit, 5.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({5, 3, 0}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0, 0}, hit, 5.0f, NavMesh::AllAreas));
}

struct PathCase {
    const char* name;
    Vector3 from;
    Vector3 to;
    bool withoutMud;
    NavMeshPathStatus status;
};

class PathCases : public NavigationFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathCases, StatusAndCorners) {
    const PathCase& c = GetParam();
    const int mask = c.withoutMud ? ~Mask("Mud") : NavMesh::AllAreas;
    NavMeshPath path;
    const bool found = NavMesh::CalculatePath(c.from, c.to, mask, path);
    EXPECT_EQ(path.status, c.status);
    EXPECT_EQ(found, c.status != NavMeshPathStatus::PathInvalid);
    if (c.status == NavMeshPathStatus::PathInvalid) {
        EXPECT_TRUE(path.corners.empty());
        return;
    }
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_NEAR(path.corners.front().x, c.from.x, 0.1f);
    EXPECT_NEAR(path.corners.front().z, c.from.z, 0.1f);
    const Vector3 end = path.corners.back();
    if (c.status == NavMeshPathStatus::PathComplete) {
        EXPECT_NEAR(end.x, c.to.x, 0.1f);
        EXPECT_NEAR(end.z, c.to.z, 0.1f);
    } else if (c.withoutMud) {
        EXPECT_LT(end.z, -0.8f); // stopped at the mud's edge
    } else {
        EXPECT_LT(end.x, 4.5f); // stopped at the wall
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, PathCases,
    ::testing::Values(
        PathCase{"AcrossTheMud", {-10, 0, -10}, {-10, 0, 10}, false, NavMeshPathStatus::PathComplete},
        PathCase{"MudExcluded", {-10, 0, -10}, {-10, 0, 10}, true, NavMeshPathStatus::PathPartial},
        PathCase{"ThroughTheWall", {-10, 0, -10}, {10, 0, -10}, false, NavMeshPathStatus::PathPartial},
        PathCase{"AroundNothing", {10, 0, -10}, {10, 0, 10}, true, NavMeshPathStatus::PathComplete},
        PathCase{"FromOffTheMesh", {-10, 40, -10}, {-10, 0, 10}, false, NavMeshPathStatus::PathInvalid},
        PathCase{"ToOffTheMesh", {-10, 0, -10}, {60, 0, 60}, false, NavMeshPathStatus::PathInvalid}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(NavigationTest, TheGateObstacleBlocksWhileActive) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 5}, {-10, 0, 12}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    GameObject* gate = GameObject::Find("Gate");
    ASSERT_EQ(gate, nullptr); // inactive objects are not found by name
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
        if (root->name() == "Gate")
            gate = root;
    ASSERT_NE(gate, nullptr);

    gate->SetActive(true);
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 5}, {-10, 0, 12}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_LT(path.corners.back().z, 8.0f);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({-10, 0, 8}, hit, 0.5f, NavMesh::AllAreas));

    gate->SetActive(false);
    ASSERT_TRUE(NavMesh::CalculatePath({-10, 0, 5}, {-10, 0, 12}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavigationTest, AMovedOrSwitchedOffGateBlocksOnlyWhereItIsOn) {
    GameObject* gate = nullptr;
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
        if (root->name() == "Gate")
            gate = root;
    ASSERT_NE(gate, nullptr);
    gate->SetActive(true);
    auto status = [](const Vector3& from, const Vector3& to) {
        NavMeshPath path;
        NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path);
        return path.status;
    };
    const Vector3 north{-10, 0, 5}, farNorth{-10, 0, 12}, south{-10, 0, -12}, nearSouth{-10, 0, -4};
    EXPECT_EQ(status(north, farNorth), NavMeshPathStatus::PathPartial);
    // Moved south, the mesh heals where it was and is cut where it is.
    gate->transform()->SetPosition({-5.25f, 0.5f, -8});
    Frames(1);
    EXPECT_EQ(status(north, farNorth), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(status(south, nearSouth), NavMeshPathStatus::PathPartial);
    // The component switched off (object still active) opens the way too.
    gate->GetComponent<NavMeshObstacle>()->SetEnabled(false);
    EXPECT_EQ(status(south, nearSouth), NavMeshPathStatus::PathComplete);
    gate->GetComponent<NavMeshObstacle>()->SetEnabled(true);
    EXPECT_EQ(status(south, nearSouth), NavMeshPathStatus::PathPartial);
}

TEST_F(NavigationTest, TheGateOffAtTheLoadIsBuiltAheadForWhenItSwitchesOn) {
    // The load builds the gate's tiles on a worker with the gate carving; switched on, the first
    // query finds them in the cache instead of building.
    NavigationWorld& world = *NavigationWorld::Find();
    EXPECT_EQ(world.RebuildsStartedAhead(), 1);
    const size_t hits = world.TileCache().Hits();
    const size_t kept = world.TileCache().Size();
    GameObject* gate = nullptr;
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
        if (root->name() == "Gate")
            gate = root;
    ASSERT_NE(gate, nullptr);
    gate->SetActive(true);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({-10, 0, 8}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_GT(world.TileCache().Hits(), hits) << "the switch built its tiles itself";
    EXPECT_GT(world.TileCache().Size(), kept) << "the load's batch was not kept";
}

std::string MeshPolygons() {
    return brisal::test::MeshText(NavigationWorld::Find()->Mesh());
}

TEST_F(NavigationTest, TilesWhoseInputComesBackAreTakenFromTheCacheUnchanged) {
    NavigationWorld& world = *NavigationWorld::Find();
    ASSERT_TRUE(NavMesh::HasMesh());
    const std::string fresh = MeshPolygons();
    ASSERT_FALSE(fresh.empty());
    GameObject* gate = nullptr;
    for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
        if (root->name() == "Gate")
            gate = root;
    ASSERT_NE(gate, nullptr);

    // The gate cuts new tiles (built, not found); switched off again, the old ones come back. It is
    // moved first: the load built its tiles where it stands, for when it switches on there.
    size_t hits = world.TileCache().Hits();
    gate->transform()->SetPosition(gate->transform()->position() + Vector3(0.5f, 0, 0));
    gate->SetActive(true);
    ASSERT_TRUE(NavMesh::HasMesh());
    EXPECT_TRUE(MeshPolygons() != fresh);
    EXPECT_EQ(world.TileCache().Hits(), hits);
    gate->SetActive(false);
    ASSERT_TRUE(NavMesh::HasMesh());
    EXPECT_GT(world.TileCache().Hits(), hits);
    EXPECT_TRUE(MeshPolygons() == fresh);

    // A whole rebuild on the same input voxelises nothing and gives the same mesh.
    hits = world.TileCache().Hits();
    const size_t kept = world.TileCache().Size();
    NavMesh::Rebuild();
    EXPECT_TRUE(MeshPolygons() == fresh);
    EXPECT_EQ(world.TileCache().Size(), kept);
    EXPECT_GE(world.TileCache().Hits() - hits, size_t(1));

    // Other settings are another input: built anew.
    NavMeshBuildSettings settings = NavMesh::GetBuildSettings();
    settings.agentRadius = 0.75f;
    NavMesh::SetBuildSettings(settings);
    ASSERT_TRUE(NavMesh::HasMesh());
    EXPECT_TRUE(MeshPolygons() != fresh);
    EXPECT_GT(world.TileCache().Size(), kept);
}

TEST_F(NavigationTest, MeshRaycastStopsAtTheWall) {
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({0, 0, 0}, {10, 0, 0}, hit, NavMesh::AllAreas));
    EXPECT_LT(hit.position.x, 4.5f);
    EXPECT_GT(hit.position.x, 3.5f);
    EXPECT_FALSE(NavMesh::Raycast({0, 0, -5}, {0, 0, -10}, hit, NavMesh::AllAreas));
}

// Each collider kind makes walkable mesh when it is a source: a 12 x 12 floor at the origin,
// built in code (a mesh in the game's winding, a flat terrain, a box), sampled in its middle.
class FloorSources : public brisal::test::EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FloorSources, EveryColliderKindIsWalkable) {
    const std::string kind = GetParam();
    GameObject* floor = GameObject::Create("Floor");
    if (kind == "Mesh") {
        // Clockwise seen from above: the face looks up.
        floor->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {0, 0, 12}, {12, 0, 12}, {12, 0, 0}},
                                                     {0, 1, 2, 0, 2, 3});
    } else if (kind == "Terrain") {
        floor->AddComponent<TerrainCollider>()->SetSize({12, 1, 12});
        floor->GetComponent<TerrainCollider>()->SetHeights(2, 2, {0, 0, 0, 0});
    } else {
        floor->transform()->SetPosition({6, -0.5f, 6});
        floor->AddComponent<BoxCollider>()->SetSize({12, 1, 12});
    }
    floor->AddComponent<NavMeshSource>();
    NavMesh::Rebuild();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({6, 0.5f, 6}, hit, 1.0f, NavMesh::AllAreas)) << kind;
    EXPECT_NEAR(hit.position.y, 0.0f, 0.2f) << kind;
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({2, 0, 2}, {10, 0, 10}, NavMesh::AllAreas, path)) << kind;
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << kind;
}

TEST_F(FloorSources, AnObstacleChangedBeforeAFramesEndIsBuiltAheadAndOneMovedSinceIsBuiltAgain) {
    // No agents: nothing queries inside a frame, so every change below is seen by the frame's end.
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({24, 1, 24});
    floor->AddComponent<NavMeshSource>();
    GameObject* gate = GameObject::Create("Gate");
    gate->transform()->SetPosition({-6, 0.5f, 0});
    gate->AddComponent<NavMeshObstacle>()->size = Vector3(2, 1, 2);
    gate->SetActive(false);
    NavMesh::Rebuild();
    NavigationWorld& world = *NavigationWorld::Find();
    auto open = [](const Vector3& at) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(at, hit, 0.3f, NavMesh::AllAreas);
    };
    const Vector3 west{-6, 0, 0}, east{6, 0, 0}, north{0, 0, 6};
    ASSERT_TRUE(open(west));

    gate->SetActive(true);
    Frames(1);
    EXPECT_EQ(world.RebuildsStartedAhead(), 1);
    EXPECT_FALSE(open(west));
    EXPECT_EQ(world.RebuildsTakenAhead(), 1);

    // Started for the east, then moved north before the query: the batch is not taken.
    gate->transform()->SetPosition({6, 0.5f, 0});
    Frames(1);
    EXPECT_EQ(world.RebuildsStartedAhead(), 2);
    gate->transform()->SetPosition({0, 0.5f, 6});
    EXPECT_FALSE(open(north));
    EXPECT_TRUE(open(east));
    EXPECT_TRUE(open(west));
    EXPECT_EQ(world.RebuildsTakenAhead(), 1);
}

TEST_F(FloorSources, AnObstacleSeesEveryMoveOfItsChainAndNoWriteThatLeftItsPose) {
    // The obstacle two levels below a root; each step writes somewhere in the chain (or changes
    // the obstacle's fields) and says whether the carved pose or volume changed.
    GameObject* root = GameObject::Create("Root");
    GameObject* arm = GameObject::Create("Arm");
    GameObject* other = GameObject::Create("Other");
    GameObject* gate = GameObject::Create("Gate");
    arm->transform()->SetParent(root->transform(), false);
    gate->transform()->SetParent(arm->transform(), false);
    auto* obstacle = gate->AddComponent<NavMeshObstacle>();
    EXPECT_FALSE(obstacle->WouldMove()); // its pose was taken when it joined the world
    struct Step {
        const char* what;
        std::function<void()> write;
        bool moves;
    };
    const std::vector<Step> steps = {
        {"nothing written", [] {}, false},
        {"the root moved", [&] { root->transform()->SetPosition({1, 0, 0}); }, true},
        {"the root written where it stands", [&] { root->transform()->SetPosition({1, 0, 0}); }, false},
        {"the arm turned", [&] { arm->transform()->SetLocalRotation(QuaternionMath::Euler(0, 30, 0)); }, true},
        {"the arm scaled", [&] { arm->transform()->SetLocalScale({2, 1, 1}); }, true},
        {"the gate itself moved", [&] { gate->transform()->SetLocalPosition({0, 0, 3}); }, true},
        {"a stranger moved", [&] { other->transform()->SetPosition({5, 0, 5}); }, false},
        {"the arm hung under the stranger", [&] { arm->transform()->SetParent(other->transform(), false); }, true},
        {"the old root moved", [&] { root->transform()->SetPosition({9, 0, 0}); }, false},
        {"the size changed", [&] { obstacle->size = Vector3(2, 1, 1); }, true},
        {"made not carving", [&] { obstacle->carving = false; }, true},
    };
    for (const Step& step : steps) {
        step.write();
        EXPECT_EQ(obstacle->WouldMove(), step.moves) << step.what;
        EXPECT_EQ(obstacle->WouldMove(), step.moves) << step.what << " (asked again)";
        EXPECT_EQ(obstacle->Moved(), step.moves) << step.what;
        EXPECT_FALSE(obstacle->Moved()) << step.what << " (after it was seen)";
        EXPECT_FALSE(obstacle->WouldMove()) << step.what << " (after it was seen)";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FloorSources, ::testing::Values("Mesh", "Terrain", "Box"),
                         [](const auto& p) { return std::string(p.param); });

TEST_F(FloorSources, AChildWithItsOwnSourceTakesItsOwnArea) {
    // A walkable floor whose child, a wide block, is marked "Not Walkable": its top is no floor.
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({6, -0.5f, 6});
    floor->AddComponent<BoxCollider>()->SetSize({12, 1, 12});
    floor->AddComponent<NavMeshSource>();
    GameObject* block = GameObject::Create("Block");
    block->transform()->SetParent(floor->transform());
    block->transform()->SetPosition({6, 0.5f, 6});
    block->AddComponent<BoxCollider>()->SetSize({6, 1, 6});
    block->AddComponent<NavMeshSource>()->area = "Not Walkable";
    NavMesh::Rebuild();
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({1, 0, 1}, hit, 0.3f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({6, 1, 6}, hit, 0.3f, NavMesh::AllAreas));
}

} // namespace
