// Ray and line tests: what they hit, what masks and trigger options leave out, and where.

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Checks single-hit rays, all-hit rays and segments against a small scene whose numbers can be
// worked out by hand. SetUp rebuilds that scene before each test: a floor, a solid ball above the
// origin, a trigger box at x = 5 and a sphere on layer 2 at x = -5. Most tests drop a ray straight
// down and compare the collider, distance or height with the known geometry. Some first move,
// resize or relayer the ball, which tests that a query picks up pending changes, and one builds
// its own engine to interrupt a sync.
class RaycastTest : public brisal::test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground();
        // Radius 0.5 around y = 1 puts the top at y = 1.5 and the bottom at 0.5, clear of the
        // floor; the expected heights and distances below come from this.
        ball_ = Sphere("Ball", {0, 1, 0}, 0.5f);
        Box("Trigger", {5, 1, 0}, {1, 1, 1}, 0, true);
        Sphere("Marker", {-5, 1, 0}, 0.5f, 2); // "Ignore Raycast"
    }
    // GoogleTest makes a new fixture object for each test, so a test may move, scale or relayer
    // the ball without affecting the next one.
    GameObject* ball_ = nullptr;
};

TEST_F(RaycastTest, NearestHitReportsPointNormalDistanceAndCollider) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // The ray starts at y = 10 and meets the ball's top at 1.5, hence the distance 10 - 1.5 = 8.5
    // and a normal pointing straight up.
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.collider.Get(), ball_->GetComponent<Collider>());
    EXPECT_EQ(hit.transform.Get(), ball_->transform());
}

struct RayCase {
    const char* name;
    Vector3 origin;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expected; // name of the object hit, or "" for no hit
};

// Deriving from the fixture as well as the parameter interface gives each case the same scene,
// built anew.
class RayCases : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCases, HitsWhatTheMaskAndTriggerOptionAllow) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool any = Physics::Raycast(c.origin, {0, -1, 0}, hit, c.maxDistance, c.mask, c.triggers);
    EXPECT_EQ(any, c.expected[0] != 0) << c.name;
    // The hit is looked into only when the ray reported one; otherwise its collider has nothing to
    // compare.
    if (any) {
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expected) << c.name;
    }
}

// The rays all point down, so the origin's x picks the target. TooShort ends at y = 10 - 8 = 2,
// half a unit above the ball's top. GroundOnly goes through the ball because its mask holds just
// layer 8, the floor's. The x = 5 and x = -5 pairs differ in one argument each, so a change of
// answer can come only from the trigger option or the mask.
INSTANTIATE_TEST_SUITE_P(Masks, RayCases,
                         ::testing::Values(RayCase{"GroundOnly",
                                                   {0, 10, 0},
                                                   Physics::Infinity,
                                                   1 << 8,
                                                   QueryTriggerInteraction::UseGlobal,
                                                   "Ground"},
                                           RayCase{"TooShort",
                                                   {0, 10, 0},
                                                   8.0f,
                                                   Physics::DefaultRaycastLayers,
                                                   QueryTriggerInteraction::UseGlobal,
                                                   ""},
                                           RayCase{"TriggerByDefault",
                                                   {5, 10, 0},
                                                   100,
                                                   Physics::DefaultRaycastLayers,
                                                   QueryTriggerInteraction::UseGlobal,
                                                   "Trigger"},
                                           RayCase{"TriggerIgnored",
                                                   {5, 10, 0},
                                                   100,
                                                   Physics::DefaultRaycastLayers,
                                                   QueryTriggerInteraction::Ignore,
                                                   "Ground"},
                                           RayCase{"Layer2SkippedByDefault",
                                                   {-5, 10, 0},
                                                   100,
                                                   Physics::DefaultRaycastLayers,
                                                   QueryTriggerInteraction::UseGlobal,
                                                   "Ground"},
                                           RayCase{"Layer2WhenAsked",
                                                   {-5, 10, 0},
                                                   100,
                                                   Physics::AllLayers,
                                                   QueryTriggerInteraction::UseGlobal,
                                                   "Marker"},
                                           RayCase{"NothingBelowTheFloor",
                                                   {0, -2, 0},
                                                   100,
                                                   Physics::AllLayers,
                                                   QueryTriggerInteraction::UseGlobal,
                                                   ""}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RaycastTest, GlobalTriggerSettingAppliesToUseGlobalOnly) {
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    // With no trigger option passed, this ray follows the global setting and goes through the box
    // to the floor.
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
    // An explicit Collide overrides the global setting, so the same ray now stops at the box.
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Trigger");
}

TEST_F(RaycastTest, RaycastAllListsEveryColliderNearestFirst) {
    // At y = 1 the ray runs parallel to the floor and passes through the other three shapes.
    // AllLayers is needed to include the sphere on layer 2.
    auto hits = Physics::RaycastAll({-10, 1, 0}, {1, 0, 0}, 20.0f, Physics::AllLayers);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name(), "Marker");
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "Ball");
    EXPECT_EQ(hits[2].collider->gameObject()->name(), "Trigger");
    // From x = -10 the ball's near side at x = -0.5 is 9.5 away; the trigger's near face is at 5 -
    // 0.5 = 4.5 and faces back along the ray.
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hits[2].point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[2].normal.x, -1.0f, 1e-3f);
}

TEST_F(RaycastTest, LinecastStopsAtTheSegmentEnd) {
    RaycastHit hit;
    // This segment ends at y = 2, above the ball's top at 1.5; the next one ends at the ball's
    // centre and so crosses the surface after 5 - 1.5 = 3.5.
    EXPECT_FALSE(Physics::Linecast({0, 5, 0}, {0, 2, 0}));
    ASSERT_TRUE(Physics::Linecast({0, 5, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    // The camera's occlusion test reads whether the blocker is a trigger.
    ASSERT_TRUE(Physics::Linecast({5, 5, 0}, {5, 0.5f, 0}, hit));
    EXPECT_TRUE(hit.collider->isTrigger());
}

TEST_F(RaycastTest, RayStartingInsideAColliderDoesNotHitIt) {
    RaycastHit hit;
    // The origin is the ball's centre. The ray leaves the ball without reporting it and reaches
    // the floor one unit down.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
}

TEST_F(RaycastTest, MovedAndResizedCollidersAreSeenByTheNextQuery) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    ball_->transform()->SetPosition({3, 1, 3});
    ASSERT_TRUE(Physics::Raycast({3, 10, 3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), ball_->GetComponent<Collider>());
    ball_->transform()->SetLocalScale({2, 2, 2}); // scale is part of the pose
    ASSERT_TRUE(Physics::Raycast({3, 10, 3}, {0, -1, 0}, hit));
    // Scale 2 doubles the radius of 0.5 to 1, so the top is at 1 + 1 = 2.
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

    ball_->GetComponent<SphereCollider>()->SetRadius(1.0f);
    ASSERT_TRUE(Physics::Raycast({3, 10, 3}, {0, -1, 0}, hit));
    // The radius is set in local units and still gets the scale: 1 * 2 = 2, which puts the top at
    // 3.
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);

    // Without automatic syncs, queries see the last sync until the next one is asked for.
    Physics::SetAutoSyncTransforms(false);
    ball_->GetComponent<SphereCollider>()->SetRadius(0.25f);
    ASSERT_TRUE(Physics::Raycast({3, 10, 3}, {0, -1, 0}, hit));
    // The old top is still reported; the new one, 1 + 0.25 * 2 = 1.5, shows up only after the
    // explicit sync below.
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({3, 10, 3}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

// A loaded scene can queue a million colliders, each one insert into Bullet's tree: a stop asked
// meanwhile ends the sync early (the program can then stop), and the rest wait in the queue for
// a sync without a stop. A sync begun after the stop syncs none: the queries of the frame that is
// left each sync, and would add up to seconds.
TEST_F(RaycastTest, ASyncThatMeetsAStopLeavesTheRestQueuedForTheNext) {
    int looks = 0;
    bool asked = true;
    EngineConfig config;
    // The first two looks answer no and later ones yes, so the stop arrives partway through the
    // sync. Once asked is false, the short circuit answers no without counting.
    config.stopRequested = [&] { return asked && ++looks > 2; }; // asked during the first sync
    MakeEngine(config);
    constexpr int kBoxes = 3000;
    std::vector<Collider*> boxes;
    // Unit boxes spaced two apart leave gaps, so a downward ray at x = 2 * i can meet box i alone.
    for (int i = 0; i < kBoxes; ++i)
        boxes.push_back(
            Box("Box" + std::to_string(i), {2.0f * i, 0, 0}, {1, 1, 1})->GetComponent<Collider>());
    auto inWorld = [&boxes] {
        return std::count_if(boxes.begin(), boxes.end(), [](Collider* c) { return c->InWorld(); });
    };
    Physics::SyncTransforms();
    const auto synced = inWorld();
    EXPECT_GT(synced, 0);
    EXPECT_LT(synced, kBoxes) << "the sync went on through the stop";
    Physics::SyncTransforms();
    EXPECT_EQ(inWorld(), synced) << "a sync under a stop syncs nothing more";
    asked = false;
    RaycastHit hit;
    // No sync is called here: the query itself has to finish the queue. It aims at the box created
    // last, and the count below confirms that the others went in too.
    ASSERT_TRUE(Physics::Raycast({2.0f * (kBoxes - 1), 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), boxes.back());
    EXPECT_EQ(inWorld(), kBoxes);
}

TEST_F(RaycastTest, AnObjectMovedToLayer2IsSkippedByTheNextRay) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ball");
    ball_->SetLayer(2);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Ground");
    // The small sphere lies wholly inside the ball and away from the floor, so the single overlap
    // must be the ball, although it is on layer 2.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 0.1f).size(), 1u) << "overlaps still see every layer";
}

TEST_F(RaycastTest, CameraRaysFromViewportAndScreenPoints) {
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 10, 0});
    go->transform()->SetEulerAngles({90, 0, 0}); // looking straight down
    auto* cam = go->AddComponent<Camera>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ViewportPointToRay({0.5f, 0.5f, 0}), hit));
    EXPECT_EQ(hit.collider.Get(), ball_->GetComponent<Collider>());
    // Going through screen coordinates and back must give the same central ray, whatever the
    // screen's size.
    Ray centre = cam->ScreenPointToRay(cam->ViewportToScreenPoint({0.5f, 0.5f, 0}));
    ASSERT_TRUE(Physics::Raycast(centre, hit, 100.0f));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-2f);
    // Moving 2 along the ray lowers y by exactly 2, which holds only if the direction has unit
    // length and points straight down. Measuring from the ray's own origin leaves open where the
    // ray starts.
    EXPECT_NEAR(centre.GetPoint(2.0f).y, centre.origin.y - 2.0f, 1e-3f);
}

TEST_F(RaycastTest, MeshAndTerrainSurfaces) {
    auto* ramp = GameObject::Create("Ramp");
    ramp->transform()->SetPosition({10, 0, 10});
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // One quad rising from y = 0 at x = 0 to y = 2 at x = 2.
    mesh->SetMesh({{0, 0, 0}, {0, 0, 2}, {2, 2, 2}, {2, 2, 0}}, {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    // World (11, 11) is local (1, 1), where the surface y = x has height 1. The point lies on the
    // diagonal shared by both triangles, so a gap along that edge would show up here. The slope of
    // 45 degrees gives the normal's y as the square root of 0.5.
    ASSERT_TRUE(Physics::Raycast({11, 10, 11}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), mesh);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-3f);

    auto* land = GameObject::Create("Land");
    land->transform()->SetPosition({-20, 0, -20});
    auto* terrain = land->AddComponent<TerrainCollider>();
    terrain->SetSize({10, 4, 10});
    // Heights are fractions of the size's y: the middle sample is 1 * 4 = 4 and the last corner
    // 0.5 * 4 = 2. Three samples over 10 units stand 5 apart, which puts the middle at world (-15,
    // -15).
    terrain->SetHeights(3, 3, {0, 0, 0, 0, 1, 0, 0, 0, 0.5f}); // a bump in the middle
    ASSERT_TRUE(Physics::Raycast({-15, 10, -15}, {0, -1, 0}, hit, 100, 1 << 0));
    EXPECT_EQ(hit.collider.Get(), terrain);
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);
    float h = 0;
    // The points fall in three different cells. The sampled height and the ray must agree on how a
    // cell is split into triangles: at (-12, -11.5) one diagonal gives 2.4 and the other 0.6.
    for (Vector3 p : {Vector3(-17, 0, -13), Vector3(-12, 0, -11.5f), Vector3(-19, 0, -19)}) {
        ASSERT_TRUE(terrain->SampleHeight(p.x, p.z, h));
        ASSERT_TRUE(Physics::Raycast(Vector3(p.x, 10, p.z), {0, -1, 0}, hit, 100, 1 << 0));
        EXPECT_NEAR(hit.point.y, h, 1e-3f) << p.x << "," << p.z;
    }
    // The terrain covers -20 to -10 on both axes, so (0, 0) is outside it and sampling must report
    // failure.
    EXPECT_FALSE(terrain->SampleHeight(0, 0, h));
}

TEST_F(RaycastTest, DegenerateRaysFindNothing) {
    RaycastHit hit;
    // The ball lies right below this origin, so each miss here comes from the zero direction or
    // the zero or negative length, not from an empty path.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 0.0f));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, -5.0f));
    EXPECT_FALSE(Physics::Linecast({0, 10, 0}, {0, 10, 0}));
    // This ray is well formed but points up from above the whole scene; the answer is an empty
    // list.
    EXPECT_TRUE(Physics::RaycastAll({0, 10, 0}, {0, 1, 0}).empty());
}

} // namespace
