// The limb animators' locomotion values and playback speed, ability animations on the limbs that
// bring the ability, parts without an animator, a paused clock, the flight's landing check and a
// Reduze without an agent.

#include "tests/characters/movement/MovementFixture.h"

#include <cmath>

namespace brisal::test {
namespace {

using engine::Vector3;

// Drives the movement controller directly and reads back the "AnimationID" of each limb's
// animator, along with playback speed, masks, head height and position. The fixture gives the legs
// Jump, the left arm Push and the right arm Use, which decides the limb an ability animation
// reaches. Animation calls show on the limbs at once, while walking values need frames to pass.
class LimbsAndFlightTest : public MovementTest {};

TEST_F(LimbsAndFlightTest, AbilityAnimationsReachOnlyTheLimbsThatBringTheAbility) {
    struct Case {
        E_ReduzeAbility ability;
        int legs, left, right;
    };
    // The 5 lands on the one limb that lists the ability. No limb lists Sing, so all stay at 0,
    // yet the controller still counts as busy.
    const Case cases[] = {
        {E_ReduzeAbility::Jump, 5, 0, 0},
        {E_ReduzeAbility::Push, 0, 5, 0},
        {E_ReduzeAbility::Use, 0, 0, 5},
        {E_ReduzeAbility::Sing, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ability));
        // Returns the limbs to 0 first, otherwise the previous row's 5 would remain and break the
        // expected zeros.
        movement_->OnBackToIdle();
        movement_->OnBusyAnimatingSpecific(5, c.ability);
        EXPECT_TRUE(movement_->busyAnimating);
        EXPECT_EQ(LimbID(creature_->legs), c.legs);
        EXPECT_EQ(LimbID(creature_->armLeft), c.left);
        EXPECT_EQ(LimbID(creature_->armRight), c.right);
    }
    movement_->OnBusyAnimating(9);
    for (auto* part : {&creature_->legs, &creature_->armLeft, &creature_->armRight})
        EXPECT_EQ(LimbID(*part), 9);
    // Busy: the limbs play at normal speed and Reduze is not moved.
    movement_->SetGroundDestination({-10, 0, 0}, engine::QuaternionMath::Identity(), false);
    Frames(10);
    EXPECT_EQ(LimbID(creature_->legs), 9);
    EXPECT_EQ(creature_->legs->GetComponentInChildren<engine::Animator>()->speed, 1.0f);
    movement_->OnBackToIdle();
    EXPECT_FALSE(movement_->busyAnimating);
    EXPECT_EQ(LimbID(creature_->armRight), 0);
}

TEST_F(LimbsAndFlightTest, APartWithoutAnAnimatorIsSkippedAndTheOthersStillPlay) {
    engine::Destroy(creature_->legs->GetComponentInChildren<engine::Animator>());
    // The frame lets the destroyed animator disappear before the limbs are looked up again.
    Frames(1);
    movement_->OnSetAnimators();
    EXPECT_TRUE(log_.Contains("can't find legs animator"));
    EXPECT_FALSE(movement_->legsAnimator);
    movement_->OnBusyAnimating(3);
    EXPECT_EQ(LimbID(creature_->armLeft), 3);
    movement_->OnBackToIdle();
    movement_->SetGroundDestination({-10, 0, 0}, engine::QuaternionMath::Identity(), false);
    // The walk must still finish without a legs animator, so a missing part affects only its own
    // animation.
    ASSERT_TRUE(Arrive());
    Frames(40);
    EXPECT_EQ(LimbID(creature_->armLeft), 0);
    EXPECT_NEAR(Position().z, 0.0f, 0.1f);
}

TEST_F(LimbsAndFlightTest, APausedClockMeasuresNoSpeed) {
    engine::Time::SetTimeScale(0.0f);
    reduze_->transform()->SetPosition({-9, 0, -10}); // moved by a script while paused
    // With the clock stopped, a frame takes 0 seconds, so the 1 unit moved above would give 1 / 0,
    // an infinite speed, if it were divided as usual.
    Frames(1);
    EXPECT_TRUE(std::isfinite(movement_->currentSpeed));
    const float playback = creature_->legs->GetComponentInChildren<engine::Animator>()->speed;
    EXPECT_TRUE(std::isfinite(playback));
    EXPECT_EQ(LimbID(creature_->legs), 0); // standing, not a walk at infinite speed
    // The time scale is global to the engine, so it is put back here rather than left for whatever
    // runs next.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(LimbsAndFlightTest, BeforeTheRescueInTheJungleLocomotionIsAlwaysStanding) {
    game_->CurrentProgressionState = ProgressionState::Jungle;
    movement_->SetGroundDestination({-10, 0, 5}, engine::QuaternionMath::Identity(), false);
    Frames(20);
    // Proves that he really is walking, so the 0 below comes from the Jungle rule and not from
    // standing still.
    EXPECT_GT(movement_->currentSpeed, 1.0f);
    EXPECT_EQ(LimbID(creature_->legs), 0);
    // The flag changes in mid-walk: 15 units at 4 units a second take almost 4 seconds, so the
    // same walk now shows its moving value.
    hub_->SavedReduze = true;
    Frames(2);
    EXPECT_EQ(LimbID(creature_->legs), 2);
}

TEST_F(LimbsAndFlightTest, LandingCheckAsksWhatLiesBelow) {
    engine::GameObject* rock = Box("Rock", {-2, 0.5f, -10}, {2, 1, 2}, kGroundLayer, "Not Walkable");
    (void)rock;
    struct Case {
        const char* what;
        Vector3 at;
        // Three answers: true for ground to land on, false for a surface that is not walkable, and
        // empty when nothing is found within reach.
        std::optional<bool> landable;
    };
    // The ground is found from 4 above but not from 20, so the reach ends somewhere between. The
    // wall's top is at 3, well within reach from 6, and is refused for its area. At x = 60 the
    // ground, which ends at 20, is long past.
    const Case cases[] = {
        {"walkable ground", {-10, 4, -10}, true},
        {"the wall's top", {5, 6, 0}, false},
        {"nothing below", {60, 4, 0}, std::nullopt},
        {"too high above", {-10, 20, -10}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(movement_->OnCheckLandingSpot(c.at), c.landable);
    }
}

TEST_F(LimbsAndFlightTest, FlyingRaisesTheHeadWidensTheReachAndLandingPutsItBack) {
    const float head = anchors_->Head->transform()->position().y;
    // The fixture gives all masks the same value, so they are made different here; otherwise the
    // checks on TerrainMask could not tell a swap from no change.
    movement_->WalkMasks = 1 << kGroundLayer;
    movement_->FlyMasks = (1 << kGroundLayer) | 1;
    movement_->StartFlying();
    EXPECT_TRUE(movement_->isFlying);
    EXPECT_EQ(movement_->maxWalkingDistance, 500);
    EXPECT_EQ(movement_->TerrainMask, movement_->FlyMasks);
    EXPECT_EQ(agent_->areaMask, engine::NavMesh::AllAreas);
    EXPECT_NEAR(anchors_->Head->transform()->position().y, head + 1.0f, 1e-4f);
    Frames(60);
    // The take-off lifts the body root half a unit along its curve.
    EXPECT_NEAR(anchors_->Root->transform()->localPosition().y, 0.5f, 0.02f);
    EXPECT_EQ(LimbID(creature_->legs), 4);

    movement_->StopFlying();
    EXPECT_FALSE(movement_->isFlying);
    EXPECT_EQ(movement_->maxWalkingDistance, 100);
    EXPECT_EQ(movement_->TerrainMask, movement_->WalkMasks);
    EXPECT_EQ(agent_->areaMask, 1 << engine::NavMesh::GetAreaFromName("Walkable"));
    // No frame passes after StopFlying, so the head must come back down within the call itself.
    EXPECT_NEAR(anchors_->Head->transform()->position().y, head, 1e-4f);
}

TEST_F(LimbsAndFlightTest, WithoutAnAgentReduzeIsReportedAndStaysPut) {
    engine::GameObject* other = engine::GameObject::Create("Stray");
    auto* stray = other->AddComponent<PlayerMovementController>();
    // The frame lets start-up code look for the agent and report that it is missing.
    Frames(1);
    EXPECT_TRUE(log_.Contains("could not find 'Navmesh Agent', make sure there is an Navmesh Agent on this object"));
    stray->SetGroundDestination({0, 0, 0}, engine::QuaternionMath::Identity(), false);
    stray->StopMovement();
    // A teleport must work without an agent. The earlier destination was the origin, so still
    // being at x = 1 after five frames also shows that no walk was started.
    stray->OnTeleport({1, 0, 1});
    Frames(5);
    EXPECT_NEAR(other->transform()->position().x, 1.0f, 1e-4f);
}

} // namespace
} // namespace brisal::test
