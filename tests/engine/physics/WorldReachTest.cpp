// Colliders and bodies far beyond any level: the physics world leaves them out, with one error,
// instead of putting into Bullet's box trees a box whose sums overflow them (a capsule at 1e37,
// from a saved location, corrupted the heap at the region's unload), and takes them back in once
// they are within reach again.

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsScene.h"
#include "tests/support/LogLines.h"

#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

class WorldReachTest : public brisal::test::PhysicsTest {
protected:
    /// Enough ordinary colliders around the origin that the trees rebuild (the rebuild is where a
    /// far box corrupted them) and hold leaves the far one sits beside.
    std::vector<GameObject*> Crowd() {
        std::vector<GameObject*> crowd;
        for (int i = 0; i < 24; ++i)
            crowd.push_back(
                Box("Crowd" + std::to_string(i), {float(i % 6) * 3, 0, float(i / 6) * 3}, {1, 1, 1}));
        return crowd;
    }
    int ReachErrors(const std::string& object) {
        return brisal::test::Errors(log_, {"'" + object + "'", "beyond the physics world's reach"});
    }
};

// Each far collider stands among ordinary ones: it is left out (queries never find it), one error
// names it, the others stay found, and taking everything down again leaves the heap whole.
TEST_F(WorldReachTest, AColliderFarBeyondAnyLevelIsLeftOutWithOneError) {
    struct Case {
        const char* what;
        Vector3 position;
        float radius; // a sphere's, or 0 for a box of `size`
        Vector3 size;
    };
    constexpr float kMax = std::numeric_limits<float>::max();
    const Case cases[] = {
        {"a saved location of 1e37 (a capsule's stand-in)", {0, 1e37f, 0}, 0.5f, {}},
        {"1e36 below", {0, -1e36f, 0}, 0.5f, {}},
        {"1.2e38 along x", {1.2e38f, 0, 0}, 0.5f, {}},
        {"the largest float", {kMax, 0, 0}, 0.5f, {}},
        {"3e38 on every axis", {3e38f, 3e38f, 3e38f}, 0.5f, {}},
        {"1e30 along z", {0, 0, 1e30f}, 0.5f, {}},
        {"a sphere of radius 1e38", {0, 0, 0}, 1e38f, {}},
        {"a box of 1e30", {0, 0, 0}, 0, {1e30f, 1e30f, 1e30f}},
        {"a box reaching past 1e12 along one axis", {0, 0, 0}, 0, {1, 3e12f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.Clear();
        std::vector<GameObject*> crowd = Crowd();
        GameObject* far = c.radius > 0 ? Sphere("Far", c.position, c.radius) : Box("Far", c.position, c.size);
        Frames(3);
        auto* collider = far->GetComponent<Collider>();
        EXPECT_FALSE(collider->InWorld());
        EXPECT_EQ(ReachErrors("Far"), 1);
        EXPECT_EQ(log_.Count(LogLevel::Error), 1) << "nothing else";
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.6f).size(), 1u) << "the crowd's first box alone";
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
        // Moves that keep it out say nothing more.
        far->transform()->SetPosition(c.position * 0.5f);
        Frames(2);
        EXPECT_EQ(ReachErrors("Far"), 1);
        DestroyImmediate(far);
        for (GameObject* go : crowd)
            DestroyImmediate(go);
        Frames(1);
    }
}

TEST_F(WorldReachTest, AColliderBroughtBackWithinReachJoinsTheWorldAgain) {
    Crowd();
    GameObject* far = Sphere("Far", {0, 5, 0}, 0.5f);
    Frames(3);
    ASSERT_TRUE(far->GetComponent<Collider>()->InWorld());
    far->transform()->SetPosition({0, 1e37f, 0});
    Frames(2);
    EXPECT_FALSE(far->GetComponent<Collider>()->InWorld());
    EXPECT_EQ(ReachErrors("Far"), 1);
    far->transform()->SetPosition({40, 5, 0});
    Frames(3);
    EXPECT_TRUE(far->GetComponent<Collider>()->InWorld());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({40, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), far->GetComponent<Collider>());
    // Far again: one more error, as it is a new departure.
    far->transform()->SetPosition({1e37f, 0, 0});
    Frames(3);
    EXPECT_FALSE(far->GetComponent<Collider>()->InWorld());
    EXPECT_EQ(ReachErrors("Far"), 2);
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
}

// A body placed far away is left out like its collider; one a step would carry past the reach is
// held where it was, at rest, with one error.
TEST_F(WorldReachTest, BodiesBeyondReachAreLeftOutAndABodyCarriedPastItIsHeld) {
    Ground();
    Crowd();
    GameObject* placed = Sphere("Placed", {0, 1e37f, 0}, 0.5f);
    placed->AddComponent<Rigidbody>();
    GameObject* thrown = Sphere("Thrown", {0, 5, 0}, 0.5f);
    auto* body = thrown->AddComponent<Rigidbody>();
    body->useGravity = false;
    Frames(2);
    EXPECT_EQ(ReachErrors("Placed"), 2) << "the collider and the body";
    EXPECT_EQ(log_.Count(LogLevel::Error, "'Thrown'"), 0);

    body->SetVelocity({0, 1e15f, 0});
    Frames(3);
    EXPECT_EQ(brisal::test::Errors(log_, {"'Thrown'", "is held where it was, at rest"}), 1);
    EXPECT_LT(thrown->transform()->position().y, 1e12f);
    EXPECT_EQ(body->velocity(), Vector3(0.0f));
    EXPECT_EQ(log_.Count(LogLevel::Error), 3) << "nothing else";
    // Held, not frozen (Bullet alone would never step it again): a push within reason moves it.
    body->SetVelocity({0, 2, 0});
    Eng().RunSeconds(0.5f);
    EXPECT_GT(thrown->transform()->position().y, 5.5f);

    // Brought back, the placed body falls onto the ground as any other.
    placed->transform()->SetPosition({-10, 2, -10});
    Eng().RunSeconds(2.0f);
    EXPECT_NEAR(placed->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(log_.Count(LogLevel::Error), 3);
}

} // namespace
