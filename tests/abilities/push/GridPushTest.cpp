// The grid push: a side moves the shared block one step along its direction over the push's time,
// every side learns where the block came to rest, and a side whose destination holds another
// block's sides waits until a later update frees the way.

#include "abilities/push/MoveObject_Push.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class GridPushTest : public AbilityMarkerTest {
protected:
    /// A block at `position` with a side on the west (pushing +X) and one on the east (pushing -X),
    /// each 1 unit out. A side tests the block's far face: its own far side is always there, and the
    /// near side of a block next to it (2 units on) too.
    struct Block {
        engine::GameObject* object = nullptr;
        MoveObject_Push* west = nullptr;
        MoveObject_Push* east = nullptr;
    };
    Block MakeBlock(const std::string& name, const engine::Vector3& position) {
        Block b;
        b.object = engine::GameObject::Create(name);
        b.object->transform()->SetPosition(position);
        auto* controller = b.object->AddComponent<MoveObject_PushController>();
        b.west = MakeSide(b.object, controller, name + "West", -1.0f, E_Direction::XPositive);
        b.east = MakeSide(b.object, controller, name + "East", 1.0f, E_Direction::XNegative);
        return b;
    }
    MoveObject_Push* MakeSide(engine::GameObject* block, MoveObject_PushController* controller,
                              const std::string& name, float x, E_Direction direction) {
        ReduzeAbility_Object* marker = Marker(name, E_ReduzeAbility::Push);
        marker->transform()->SetParent(block->transform());
        marker->transform()->SetLocalPosition({x, 0, 0});
        auto* sphere = marker->gameObject()->AddComponent<engine::SphereCollider>();
        sphere->SetIsTrigger(true);
        sphere->SetRadius(0.3f);
        auto* side = marker->gameObject()->AddComponent<MoveObject_Push>();
        side->PushObject = block;
        side->MyPushController = controller;
        side->PushDirection = direction;
        side->PushCurve = engine::AnimationCurve({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 2.0f, 2.0f, 2.0f}});
        side->PushEffect = EffectTemplate();
        side->PushToLocation = Child(marker->gameObject(), "To");
        side->PushToLocation->transform()->SetLocalPosition({-2.0f * x, 0, 0});
        return side;
    }
    static float X(const Block& b) { return b.object->transform()->position().x; }
};

TEST_F(GridPushTest, APushCarriesTheBlockOneStepAndEverySideLearnsWhereItRests) {
    Block block = MakeBlock("Crate", {0, 0, 0});
    Frames(1);
    ASSERT_TRUE(block.west->canPush);

    block.west->GetComponent<ReduzeAbility_Object>()->Activate(E_ReduzeAbility::Push);
    EXPECT_TRUE(block.west->pushing);
    Seconds(0.5f);
    EXPECT_NEAR(X(block), 1.0f, 0.1f);
    EXPECT_EQ(Effects().size(), 1u);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(X(block), 2.0f);
    EXPECT_FALSE(block.west->pushing);
    EXPECT_FLOAT_EQ(block.west->lastPosition.x, 2.0f);
    EXPECT_EQ(Effects().size(), 1u); // one effect per push

    // The other side pushes it back from where it rests now.
    block.east->GetComponent<ReduzeAbility_Object>()->Activate(E_ReduzeAbility::Push);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(X(block), 0.0f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(GridPushTest, APushTowardsAnotherBlockWaitsAndGoesOnOnceTheWayIsFree) {
    Block crate = MakeBlock("Crate", {0, 0, 0});
    Block stone = MakeBlock("Stone", {2, 0, 0}); // right next to the crate, east
    Frames(1);
    EXPECT_FALSE(crate.west->canPush);
    EXPECT_TRUE(crate.east->canPush);

    crate.west->GetComponent<ReduzeAbility_Object>()->Activate(E_ReduzeAbility::Push);
    EXPECT_TRUE(log_.Contains("the way is blocked; the push waits"));
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(X(crate), 0.0f);
    EXPECT_TRUE(crate.west->pushing);

    // The stone is pushed away; the crate's own sides hear nothing of it, so the crate still waits.
    stone.west->GetComponent<ReduzeAbility_Object>()->Activate(E_ReduzeAbility::Push);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(X(stone), 4.0f);
    EXPECT_FLOAT_EQ(X(crate), 0.0f);

    // The crate's east side pushes it one step back; at its rest the waiting west push is free and
    // goes on at once, from there rather than from where it was first asked: the crate comes back
    // to 0 (a push from the old place would carry it on to 2).
    crate.east->GetComponent<ReduzeAbility_Object>()->Activate(E_ReduzeAbility::Push);
    Seconds(1.0f);
    EXPECT_NEAR(X(crate), -2.0f, 0.05f);
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(X(crate), 0.0f);
    EXPECT_FALSE(crate.west->pushing);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(GridPushTest, ASideWithoutItsObjectOrDestinationReportsIt) {
    Block crate = MakeBlock("Crate", {0, 0, 0});
    crate.west->PushToLocation = nullptr;
    crate.east->PushObject = nullptr;
    Frames(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'CrateWest': field 'PushToLocation' is not set"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'CrateEast': field 'PushObject' is not set"), 1);
    crate.east->GetComponent<ReduzeAbility_Object>()->Activate(E_ReduzeAbility::Push);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(X(crate), 0.0f);
}

} // namespace
} // namespace brisal::test
