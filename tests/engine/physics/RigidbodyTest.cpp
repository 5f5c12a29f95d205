// Rigid bodies at the fixed step: gravity, forces in each mode, kinematic and frozen bodies,
// sleeping, and layers that ignore each other.

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

#include <algorithm>

using namespace engine;

namespace {

class RigidbodyTest : public brisal::test::PhysicsTest {
protected:
    Rigidbody* Crate(const Vector3& position, int layer = 0) {
        GameObject* go = Box("Crate", position, {1, 1, 1}, layer);
        return go->AddComponent<Rigidbody>();
    }
    // Runs whole frames until `seconds` of fixed steps have passed.
    void Seconds(float seconds) { Eng().RunSeconds(seconds); }
};

TEST_F(RigidbodyTest, FallsOntoTheGroundAndFallsAsleep) {
    Ground();
    Rigidbody* crate = Crate({0, 3, 0});
    Seconds(0.5f);
    EXPECT_LT(crate->transform()->position().y, 3.0f - 0.5f * 9.81f * 0.4f * 0.4f);
    EXPECT_LT(crate->velocity().y, -3.0f);
    Seconds(4.0f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    EXPECT_TRUE(crate->IsSleeping());
    crate->WakeUp();
    EXPECT_FALSE(crate->IsSleeping());
}

TEST_F(RigidbodyTest, WithoutGravityKinematicOrFrozenItStaysUp) {
    Rigidbody* floating = Crate({0, 3, 0});
    floating->useGravity = false;
    Rigidbody* kinematic = Crate({3, 3, 0});
    kinematic->isKinematic = true;
    Rigidbody* frozen = Crate({6, 3, 0});
    frozen->constraints = RigidbodyConstraints::FreezePositionY;
    Seconds(1.0f);
    for (Rigidbody* rb : {floating, kinematic, frozen})
        EXPECT_NEAR(rb->transform()->position().y, 3.0f, 1e-4f) << rb->transform()->position().x;
}

struct ForceCase {
    ForceMode mode;
    float expectedSpeed; // after one fixed step, for a push of 10 on a body of mass 2
};

class ForceModes : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
    Rigidbody* rb = Crate({0, 3, 0});
    rb->useGravity = false;
    rb->mass = 2.0f;
    rb->AddForce({10, 0, 0}, GetParam().mode);
    Eng().RunUntil([&] { return Time::fixedDeltaTime() > 0 && rb->velocity().x != 0.0f; }, 10);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(RigidbodyTest, RelativeForceUsesTheBodysAxesAndVelocityCanBeSet) {
    Rigidbody* rb = Crate({0, 3, 0});
    rb->useGravity = false;
    rb->transform()->SetEulerAngles({0, 90, 0}); // forward is now +X
    rb->AddRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().x, 4.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-3f);
    rb->SetVelocity({0, 0, 0});
    Seconds(0.2f);
    EXPECT_NEAR(rb->transform()->position().x, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, FrozenRotationIgnoresTorque) {
    Rigidbody* spinning = Crate({0, 3, 0});
    Rigidbody* frozen = Crate({3, 3, 0});
    for (Rigidbody* rb : {spinning, frozen}) {
        rb->useGravity = false;
        rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    }
    frozen->SetFreezeRotation(true);
    EXPECT_TRUE(frozen->freezeRotation());
    Seconds(0.5f);
    EXPECT_GT(std::abs(spinning->transform()->eulerAngles().y), 10.0f);
    EXPECT_NEAR(frozen->transform()->eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(RigidbodyTest, BodiesKeepLandingWhileTheWorldsListsChange) {
    // The step refreshes the boxes of the bodies alone, and finds new pairs where a falling box
    // leaves the room the tree kept for it: a body taken out and put back (a collider joined it),
    // and bodies whose places in Bullet's lists moved (a body and a collider left), must still
    // meet the ground.
    Ground();
    Rigidbody* first = Crate({-6, 3, 0});
    Rigidbody* rebuilt = Crate({-2, 6, 0});
    Rigidbody* high = Crate({2, 12, 0});
    GameObject* post = Box("Post", {10, 1, 10}, {1, 2, 1});
    Rigidbody* last = Crate({6, 9, 0});
    Seconds(0.2f);
    DestroyImmediate(first->gameObject());
    DestroyImmediate(post);
    rebuilt->gameObject()->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    Seconds(4.0f);
    for (Rigidbody* rb : {rebuilt, high, last})
        EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.05f) << rb->transform()->position().x;
}

TEST_F(RigidbodyTest, ABallAboveItsPivotLandsAgainAfterLeavingTheGround) {
    // A ball off the body's pivot collides through a compound of one child; its contacts go when
    // the ball leaves whatever it stood on and come back at the next landing, on a box or a ball.
    struct Case {
        const char* ground;
        bool ball;
    } cases[] = {{"box", false}, {"ball", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ground);
        MakeEngine({});
        if (c.ball)
            Sphere("Hill", {0, -20, 0}, 20, 8);
        else
            Ground();
        GameObject* go = Sphere("Hopper", {0, 2, 0}, 0.25f);
        go->GetComponent<SphereCollider>()->SetCenter({0, 0.25f, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetFreezeRotation(true);
        Seconds(2.0f);
        EXPECT_NEAR(go->transform()->position().y, 0.0f, 0.02f);
        rb->SetVelocity({0, 6, 0});
        Seconds(0.3f);
        EXPECT_GT(go->transform()->position().y, 1.0f);
        Seconds(2.5f);
        EXPECT_NEAR(go->transform()->position().y, 0.0f, 0.02f);
        EXPECT_NEAR(go->transform()->position().x, 0.0f, 0.02f);
    }
}

TEST_F(RigidbodyTest, AWallThatAppearsBetweenStepsStopsABodyWithinItsRoom) {
    // A body gliding inside the room the broadphase keeps ahead of it looks for no new pairs; a
    // wall moved into its way between steps, or a trigger in its way made solid, must still be met.
    struct Case {
        const char* name;
        bool moved;
    } cases[] = {{"moved in by hand", true}, {"trigger made solid", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine({});
        GameObject* wall = Box("Wall", c.moved ? Vector3(50, 0, 0) : Vector3(1.6f, 0, 0), {0.4f, 3, 3}, 0, !c.moved);
        Rigidbody* crate = Crate({0, 0, 0});
        crate->useGravity = false;
        Seconds(0.1f);
        crate->SetVelocity({1, 0, 0});
        Seconds(0.2f);
        if (c.moved)
            wall->transform()->SetPosition({1.6f, 0, 0});
        else
            wall->GetComponent<BoxCollider>()->SetIsTrigger(false);
        // The crate touches the wall with its centre at 0.9; met late, it would go in first.
        float furthest = 0.0f;
        for (int frame = 0; frame < 90; ++frame) {
            Seconds(1.0f / 60.0f);
            furthest = std::max(furthest, crate->transform()->position().x);
        }
        EXPECT_LT(furthest, 0.95f);
        EXPECT_GT(furthest, 0.85f);
    }
}

TEST_F(RigidbodyTest, MovingTheObjectTeleportsTheBody) {
    Ground();
    Rigidbody* rb = Crate({0, 0.5f, 0});
    Seconds(0.1f);
    rb->transform()->SetPosition({5, 0.5f, 5});
    Seconds(0.1f);
    EXPECT_NEAR(rb->transform()->position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(rb->position().z, 5.0f, 1e-3f);
}

TEST_F(RigidbodyTest, TheBodyFollowsMovesOfItsObjectFromAnywhere) {
    // Moves reach the body by being heard, not polled: through a parent, on an object whose
    // colliders sit on a child, and after the body has moved by itself.
    struct Case {
        const char* name;
        bool colliderOnChild;
        bool moveParent;
    } cases[] = {{"own object", false, false}, {"parent", false, true}, {"collider on a child", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine({});
        GameObject* holder = GameObject::Create("Holder");
        GameObject* go = c.colliderOnChild ? GameObject::Create("Body") : Box("Body", {0, 0, 0}, {1, 1, 1});
        go->transform()->SetParent(holder->transform());
        if (c.colliderOnChild) {
            GameObject* shape = Box("Shape", {0, 0, 0}, {1, 1, 1});
            shape->transform()->SetParent(go->transform(), false);
        }
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        Seconds(0.1f);
        rb->SetVelocity({1, 0, 0});
        Seconds(0.1f); // the body has moved its object by itself
        Transform* moved = c.moveParent ? holder->transform() : go->transform();
        moved->SetPosition(moved->position() + Vector3(0, 0, 5));
        Seconds(0.02f);
        EXPECT_NEAR(rb->position().z, 5.0f, 1e-3f);
        EXPECT_NEAR(go->transform()->position().z, 5.0f, 1e-3f);
        moved->SetPosition(moved->position() + Vector3(0, 0, 5)); // and again: the next move is heard too
        Seconds(0.02f);
        EXPECT_NEAR(rb->position().z, 10.0f, 1e-3f);
    }
}

TEST_F(RigidbodyTest, IgnoredLayersFallThroughEachOther) {
    Ground(); // layer 8
    Rigidbody* ghost = Crate({0, 2, 0}, 9);
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Seconds(1.5f);
    EXPECT_LT(ghost->transform()->position().y, -1.0f);
    // Colliding again, a new body on that layer lands.
    Physics::IgnoreLayerCollision(8, 9, false);
    Rigidbody* solid = Crate({5, 2, 0}, 9);
    Seconds(1.5f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, GravityIsPerWorld) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rb = Crate({0, 3, 0});
    Seconds(0.5f);
    EXPECT_NEAR(rb->transform()->position().y, 3.0f, 1e-4f);
    Physics::SetGravity({0, -9.81f, 0});
    Seconds(0.5f);
    EXPECT_LT(rb->transform()->position().y, 2.5f);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

} // namespace
