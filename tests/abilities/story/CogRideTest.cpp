// The cog ride: its shots and narrations on their timing, the characters riding locked onto the
// cog until the path's end, the camera's glide and the twentyfold speed-up after it, and the big
// light's every-frame firing that must start one ride only.

#include "abilities/story/AbilityResult_CogFlying_Component.h"
#include "tests/abilities/story/StoryFixture.h"

#include "engine/animation/PathAnimator.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Sets up a marker with the cog component, two paths, a seat that travels on the first cog, and
// the camera viewpoints. Tests start the ride through the marker and follow it by `isTriggered`,
// which is true while the characters are locked to the seat.
class CogRideTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        marker_ = RovuzaMarker("Cogs", E_RovuzaAbility::BigLight, {-20, 0, 0});
        // With automatic reset and no time-out the marker can fire again straight away, so holding
        // the light on it sends repeated activations to the component.
        marker_->AutoReset = true;
        marker_->TimeOutTime = 0.0f;
        cogs_ = marker_->gameObject()->AddComponent<AbilityResult_CogFlying_Component>();
        engine::GameObject* cog = Place("Cog", {-20, 0, 2});
        path_ = cog->AddComponent<engine::PathAnimator>();
        path_->points = {{{-20, 0, 2}, 0.0f}, {{-20, 10, 12}, 0.02f}};
        seat_ = Place("Seat");
        // The seat is a child of the cog, one unit above it, so moving the cog along its path
        // carries the seat and whoever is parented to it.
        seat_->transform()->SetParent(cog->transform(), false);
        seat_->transform()->SetLocalPosition({0, 1, 0});
        cogs_->CogsPath1 = path_;
        cogs_->CogsPath2 = Place("Cogs2")->AddComponent<engine::PathAnimator>();
        cogs_->CogsPath2->points = {{{-22, 0, 2}, 0.0f}, {{-22, 3, 2}, 1.0f}};
        cogs_->ReduzeLocation = seat_;
        cogs_->StaticCamera0 = Place("View0", {-25, 4, -5});
        cogs_->StaticCamera1 = Place("View1", {-25, 4, 0});
        cogs_->StaticCamera1Lerp = Place("View1Lerp", {-25, 12, 10});
        cogs_->Vines = StoryAnimator(Place("Vines"));
        auto* terrain = Place("TopGround")->AddComponent<engine::BoxCollider>();
        // Starts disabled, so that finding it enabled later proves the ride switched it on.
        terrain->SetEnabled(false);
        cogs_->SuperTerrain = terrain;
        cogs_->AudioObject1 = Narration(6.0f);
        cogs_->AudioObject2 = Narration(8.0f);
        // The length of the camera's glide: the second shot starts at 5.5 s and the end shot
        // follows 2 s later, at 7.5 s.
        cogs_->duration = 2.0f;
        Frames(1);
    }
    /// The big light on the cogs for `seconds`: the hub fires the marker every frame.
    void BigLight(float seconds) {
        // Three seconds make 180 activations, and 0.1 s makes 6, so even the short call fires the
        // marker more than once.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            marker_->Activate(E_RovuzaAbility::BigLight);
            Frames(1);
        }
    }

    RovuzaAbility_Object* marker_ = nullptr;
    AbilityResult_CogFlying_Component* cogs_ = nullptr;
    engine::PathAnimator* path_ = nullptr;
    engine::GameObject* seat_ = nullptr;
};

TEST_F(CogRideTest, ShotsNarrationsAndTheRideOnTheirTimingFromOneBigLight) {
    const float start = engine::Time::time();
    BigLight(3.0f);
    EXPECT_TRUE(cogs_->SuperTerrain->enabled());
    EXPECT_TRUE(cogs_->Vines->GetBool("Leave"));
    // The light has started the moment, but the characters are locked on only with the second shot
    // at about 5.5 s.
    EXPECT_FALSE(cogs_->isTriggered);

    Until(start, 5.6f);
    EXPECT_TRUE(cogs_->isTriggered);
    EXPECT_EQ(holder_->transform()->parent(), seat_->transform());
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic);
    EXPECT_TRUE(hud_->ForceHideUI);
    EXPECT_TRUE(path_->isPlaying());

    // Late enough for both narrations, 6 s and 8 s long, and for every shot. A second ride begun
    // by one of the 180 activations would add to the narrations or the shot list.
    Until(start, 23.0f);
    EXPECT_EQ(NarrationsOf(6.0f), 1);
    EXPECT_EQ(NarrationsOf(8.0f), 1);
    const std::vector<std::string> expectedNames{"View0", "View1", "end"};
    ASSERT_EQ(recorder_->Names(), expectedNames);
    const float expectedTimes[] = {1.5f, 5.5f, 7.5f};
    const E_CameraTransitions expectedTransitions[] = {E_CameraTransitions::Lerp, E_CameraTransitions::Fade,
                                                       E_CameraTransitions::Fade};
    for (size_t i = 0; i < expectedNames.size(); ++i) {
        SCOPED_TRACE(expectedNames[i]);
        EXPECT_NEAR(recorder_->shots[i].time - start, expectedTimes[i], 0.05f);
        EXPECT_EQ(recorder_->shots[i].transition, expectedTransitions[i]);
    }
    // The shot glided to its target, and the cogs sped up after it.
    EXPECT_EQ(cogs_->StaticCamera1->transform()->position(),
              cogs_->StaticCamera1Lerp->transform()->position());
    EXPECT_EQ(cogs_->multiPlier, 20.0f);
}

TEST_F(CogRideTest, AtThePathsEndTheCharactersAreLetGoAtTheirSeat) {
    BigLight(0.1f);
    Seconds(5.6f);
    ASSERT_TRUE(cogs_->isTriggered);
    int frames = 0;
    // The cap of 3600 frames, or 60 s, makes a ride that never ends fail in the checks below and
    // not hang the run.
    while (cogs_->isTriggered && frames++ < 60 * 60)
        Frames(1);
    EXPECT_EQ(path_->normalizedPosition(), 1.0f);
    // Letting go has to undo all of the locking: the holder returns to its old parent, the state
    // goes back to idle and the HUD is no longer hidden.
    EXPECT_EQ(holder_->transform()->parent(), root_->transform());
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::Idle);
    EXPECT_EQ(reduze_->transform()->position(), seat_->transform()->position());
    EXPECT_FALSE(hud_->ForceHideUI);
    // Near the top the cogs slowed down, never below the floor.
    EXPECT_GE(path_->speedFactor, 0.01f);
}

TEST_F(CogRideTest, WithoutTheGlidesTargetTheShotHoldsAndTheCogsKeepTheirSlowClimb) {
    // Cleared after the set-up frame but before the light, so the ride meets the missing target
    // only once it runs.
    cogs_->StaticCamera1Lerp = nullptr;
    BigLight(0.1f);
    // Past 7.5 s, when the end shot would otherwise come. Its absence and the multiplier still at
    // 1 show that both depend on the glide.
    Seconds(10.0f);
    EXPECT_EQ(recorder_->Names(), (std::vector<std::string>{"View0", "View1"}));
    EXPECT_EQ(cogs_->multiPlier, 1.0f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Cogs"), 0);
}

} // namespace
} // namespace brisal::test
