// The character body: sliding moves, floors, walls, steps and the sides it reports.

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsScene.h"

using namespace engine;

namespace {

// Drives one CharacterController capsule about a small scene and checks where it ends up, which
// sides Move reports and whether it counts as grounded. SetUp runs before each test and leaves the
// body standing on the ground at the origin, facing a wall across +z. Tests add obstacles along x,
// call Move with a displacement and read the result through At(). The capsule's radius is 0.5 and
// its centre rests at y = 1, so the expected stops are a face's position less 0.5.
class CharacterControllerTest : public brisal::test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground();
        Box("Wall", {0, 1, 3}, {10, 2, 1}); // its near face is at z = 2.5
        auto* go = GameObject::Create("Hero");
        go->transform()->SetPosition({0, 1.0f, 0}); // capsule bottom on the floor
        body_ = go->AddComponent<CharacterController>();
    }
    Vector3 At() const { return body_->transform()->position(); }
    CharacterController* body_ = nullptr;
};

TEST_F(CharacterControllerTest, OpenMoveGoesTheWholeWay) {
    // The small lift of 0.2 takes the capsule off the floor, so no side is touched and the body no
    // longer counts as grounded.
    EXPECT_EQ(body_->Move({0, 0.2f, -2}), CollisionFlags::None);
    EXPECT_NEAR(At().z, -2.0f, 1e-3f);
    EXPECT_NEAR(At().y, 1.2f, 1e-3f);
    EXPECT_FALSE(body_->isGrounded());
}

TEST_F(CharacterControllerTest, PressingDownLandsOnTheFloor) {
    body_->transform()->SetPosition({0, 3, 0});
    // Unhindered, the move would end at y = -2; the floor stops the centre at 1.
    int flags = body_->Move({0, -5, 0});
    EXPECT_TRUE(flags & CollisionFlags::Below);
    EXPECT_TRUE(body_->isGrounded());
    EXPECT_NEAR(At().y, 1.0f, 0.02f);
}

TEST_F(CharacterControllerTest, WallStopsTheBodyAndItSlidesAlong) {
    int flags = body_->Move({0, 0, 5});
    EXPECT_TRUE(flags & CollisionFlags::Sides);
    EXPECT_NEAR(At().z, 2.0f, 0.02f); // radius 0.5 before the wall face
    // Diagonal into the wall: the sideways part remains.
    body_->Move({2, 0, 2});
    EXPECT_NEAR(At().x, 2.0f, 0.02f);
    EXPECT_LT(At().z, 2.01f);
    EXPECT_NEAR(At().y, 1.0f, 0.02f); // no climbing the wall
}

TEST_F(CharacterControllerTest, StepsUpALowLedgeButNotAHighOne) {
    Box("Kerb", {-5, 0.1f, 0}, {2, 0.2f, 4}); // 0.2 high, under the step offset
    Box("Block", {5, 0.5f, 0}, {2, 1.0f, 4}); // 1.0 high
    body_->Move({-5, 0, 0});
    EXPECT_NEAR(At().x, -5.0f, 0.05f);
    EXPECT_NEAR(At().y, 1.2f, 0.05f);
    // Back to the start, so that the second move begins at floor height and not on top of the
    // kerb.
    body_->transform()->SetPosition({0, 1, 0});
    body_->Move({5, 0, 0});
    // The block's near face is at x = 4, less the radius 0.5.
    EXPECT_NEAR(At().x, 3.5f, 0.05f);
    EXPECT_NEAR(At().y, 1.0f, 0.02f);
}

TEST_F(CharacterControllerTest, TriggersAndIgnoredLayersDoNotBlock) {
    Box("Mist", {-3, 1, 0}, {1, 2, 4}, 0, true);
    Box("Glass", {3, 1, 0}, {1, 2, 4}, 6);
    body_->gameObject()->SetLayer(7);
    Physics::IgnoreLayerCollision(6, 7);
    EXPECT_EQ(body_->Move({-6, 0, 0}), CollisionFlags::None);
    // The first move went through the trigger; this one starts afresh towards the solid box, which
    // only the ignored layer pair lets through.
    body_->transform()->SetPosition({0, 1, 0});
    EXPECT_EQ(body_->Move({6, 0, 0}), CollisionFlags::None);
    EXPECT_NEAR(At().x, 6.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, StartingInsideSomethingPushesOut) {
    body_->transform()->SetPosition({0, 0.7f, 0}); // 0.3 into the floor
    body_->Move({0.5f, 0, 0});
    // The push goes upwards and leaves the sideways 0.5 intact.
    EXPECT_GT(At().y, 0.99f);
    EXPECT_NEAR(At().x, 0.5f, 0.02f);
}

TEST_F(CharacterControllerTest, IsFoundByQueriesAndReportsVelocity) {
    auto found = Physics::OverlapSphere({0, 1, 0}, 0.1f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Get(), body_);
    Frames(1);
    body_->Move({0, 0, -1});
    // Read straight after Move, before another frame runs.
    EXPECT_NEAR(body_->velocity().z, -60.0f, 0.1f); // one unit in a 1/60 s frame
    EXPECT_TRUE(body_->SimpleMove({0, 0, 0}));
}

} // namespace
