// A stop asked of the program while the physics world catches up with a large load: the fixed
// step looks at it between colliders, moves no body once it is asked, and what it left undone
// (colliders to sync, pairs to find) waits for a step without a stop.

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <functional>

using namespace engine;

namespace {

class PhysicsStopTest : public brisal::test::PhysicsTest {
protected:
    void SetUp() override {
        EngineConfig config;
        config.stopRequested = [this] { return stop_ || (stopWhen_ && stopWhen_()); };
        MakeEngine(config);
    }
    bool stop_ = false;
    // When set, the stop comes once this is true.
    std::function<bool()> stopWhen_;
};

TEST_F(PhysicsStopTest, AStopLeavesTheBodiesWhereTheyAreAndTheRestOfTheWorkForLater) {
    // Many colliders joining at once, each to be synced and paired with the falling crate.
    for (int i = 0; i < 2000; ++i)
        Box("Tile" + std::to_string(i), {float(i % 50) - 25.0f, -0.5f, float(i / 50) - 20.0f}, {1, 1, 1});
    GameObject* crate = Box("Crate", {0.5f, 3, 0.5f}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    stop_ = true;
    Frames(10);
    EXPECT_EQ(crate->transform()->position().y, 3.0f) << "no body moves once a stop is asked";
    EXPECT_GT(PhysicsWorld::Find()->StepCount(), 0u);

    // Asked no more (a test's engine plays on), the world finishes what it left: the crate lands
    // on the tiles, whose pairs with it were found late.
    stop_ = false;
    Eng().RunSeconds(3.0f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsStopTest, AStopWhileALargeLoadsStillBoxesChangeTreesLeavesTheRestToMoveLater) {
    // So many colliders that their move to Bullet's tree of still boxes, at the first step with a
    // body, is done in slices between looks at the stop; no body steps until it is done.
    const int tiles = 20'000;
    for (int i = 0; i < tiles; ++i)
        Box("Tile" + std::to_string(i), {float(i % 200) - 100.0f, -0.5f, float(i / 200) - 50.0f}, {1, 1, 1});
    Frames(3); // synced, with no body yet to step
    GameObject* crate = Box("Crate", {0.5f, 3, 0.5f}, {1, 1, 1});
    crate->AddComponent<Rigidbody>();
    // Bullet moves a box that kept still through two steps: the tiles go at the second.
    PhysicsWorld& world = *PhysicsWorld::Find();
    const uint64_t first = world.StepCount() + 1;
    while (world.StepCount() < first)
        Frames(1);
    const auto& sets = static_cast<btDbvtBroadphase*>(world.Bullet().getBroadphase())->m_sets;
    ASSERT_GE(sets[btDbvtBroadphase::DYNAMIC_SET].m_leaves, tiles);
    // The stop comes once the move has begun.
    stopWhen_ = [&sets] { return sets[btDbvtBroadphase::FIXED_SET].m_leaves > 0; };
    const float height = crate->transform()->position().y;
    while (world.StepCount() == first)
        Frames(1);
    const int moved = sets[btDbvtBroadphase::FIXED_SET].m_leaves;
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, tiles / 2) << "the move looks at the stop between slices";
    EXPECT_EQ(crate->transform()->position().y, height) << "no body steps while the move is unfinished";

    stopWhen_ = nullptr;
    Eng().RunSeconds(3.0f);
    EXPECT_GE(sets[btDbvtBroadphase::FIXED_SET].m_leaves, tiles);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f) << "the crate lands on the moved tiles";
}

} // namespace

TEST_F(PhysicsStopTest, CollidersThatGoBeforeTheirPairsAreFoundAreLeftOutAndTheRestStillPair) {
    // The unload after a stop takes out colliders whose pairs were never looked for; the ones left
    // pair as before when the world plays on. The crate stands on tiles 1025/1026 and 1075/1076.
    struct Case {
        const char* name;
        bool (*goes)(int tile);
        bool lands;
    };
    const Case cases[] = {
        {"every odd tile goes", [](int tile) { return tile % 2 == 1; }, true},
        {"every tile goes", [](int) { return true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::vector<GameObject*> tiles;
        for (int i = 0; i < 2000; ++i)
            tiles.push_back(
                Box("Tile" + std::to_string(i), {float(i % 50) - 25.0f, -0.5f, float(i / 50) - 20.0f}, {1, 1, 1}));
        GameObject* crate = Box("Crate", {0.5f, 3, 0.5f}, {1, 1, 1});
        crate->AddComponent<Rigidbody>();
        stop_ = true;
        Frames(10);
        for (int i = 0; i < 2000; ++i)
            if (c.goes(i))
                DestroyImmediate(tiles[static_cast<size_t>(i)]);
        stop_ = false;
        Eng().RunSeconds(3.0f);
        if (c.lands)
            EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
        else
            EXPECT_LT(crate->transform()->position().y, -1.0f);
    }
}
