// The moon cart: the ride's bias ramp, half-way narration, brake floor and release at the end of the
// path (with and without a glide pose), the way into the moon that hides Rovuza for ten seconds, and
// the way out that asks for the next level once, 21 s after entry, and the Desert's two endings, of
// which the one that starts first keeps the end.

#include "encounters/moon/CinematicTriggerEnterTheMoon.h"
#include "encounters/moon/CinematicTriggerExitTheMoon.h"
#include "encounters/moon/CinematicTriggerToTheMoon.h"
#include "tests/encounters/cinematics/CinematicFixture.h"

#include "core/flow/GameManager.h"
#include "creature/moon/MoonPositioner_Manager.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PathAnimator.h"

#include <algorithm>

namespace brisal::test {
namespace {

class MoonCartTest : public CinematicTest {
protected:
    /// A path of 100 units whose authored speed is held at 0: only the bias moves the cart.
    engine::PathAnimator* Path(const std::string& name) {
        auto* path = Place(name, {0, 0, 60})->AddComponent<engine::PathAnimator>();
        path->points = {{{0, 0, 60}, 0.0f}, {{100, 0, 60}, 10.0f}};
        path->speedFactor = 0.0f;
        return path;
    }
    CinematicTriggerToTheMoon* Cart(bool glide) {
        auto* volume = Volume<CinematicTriggerToTheMoon>("ToTheMoon");
        volume->AudioObject = Narration("CartVoice", 2.0);
        volume->AudioObject2 = Narration("HalfWayVoice", 3.0);
        volume->FixedCameraPosition = Place("CartShot", {20, 4, 16});
        if (glide)
            volume->LerpLocation = Place("CartGlide", {24, 6, 16});
        volume->LerpLocation2 = Place("CartGlide2", {28, 6, 16});
        volume->CogsPath1 = Path("Cogs");
        volume->CogsPath2 = Path("CartPath");
        volume->ReduzeLocation = Place("CartSeat", {0, 1, 60});
        volume->MinecartAnimator = TestAnimator(Place("Cart"), {"Close", "ReduzeArrive"});
        // Ten times the scene's ramp, so that the bias tops out before the brake.
        volume->multiPlier = 250.0f;
        return volume;
    }
};

TEST_F(MoonCartTest, TheCartSpeedsUpNarratesHalfWayOnceBrakesToTheFloorAndLetsReduzeGo) {
    for (const bool glide : {true, false}) {
        SCOPED_TRACE(glide);
        log_.Clear();
        CinematicTriggerToTheMoon* cart = Cart(glide);
        Frames(1);
        EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'LerpLocation' is not set"), glide ? 0 : 1);
        EXPECT_FLOAT_EQ(cart->CogsPath2->normalizedPosition(), 1.0f);
        Enter(cart);
        EXPECT_TRUE(cart->MinecartAnimator->GetBool("Close"));
        Seconds(0.5f);
        EXPECT_NE(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic); // seat 1 s after entry
        Seconds(0.6f);
        EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic);
        EXPECT_LT(cart->CogsPath2->normalizedPosition(), 0.01f);

        float top = 0.0f;
        float lowestBraking = 1.0f;
        int frames = 0;
        while (cart->riding && frames++ < 60 * 120) {
            Frames(1);
            const float bias = cart->CogsPath2->speedBias();
            top = std::max(top, bias);
            if (cart->CogsPath2->normalizedPosition() > CinematicTriggerToTheMoon::kBrakeFrom)
                lowestBraking = std::min(lowestBraking, bias);
            if (!cart->narrationDone) {
                EXPECT_LE(cart->CogsPath2->normalizedPosition(), CinematicTriggerToTheMoon::kHalfWay + 0.01f);
            }
        }
        EXPECT_FALSE(cart->riding);
        // The ramp stops on the first frame at 0.15 or more: one frame's step above it at most.
        EXPECT_GE(top, CinematicTriggerToTheMoon::kTopBias);
        EXPECT_LT(top, CinematicTriggerToTheMoon::kTopBias + 0.001f);
        EXPECT_GE(lowestBraking, CinematicTriggerToTheMoon::kFloorBias);
        EXPECT_LT(lowestBraking, 0.02f); // it did brake
        EXPECT_EQ(log_.Count(engine::LogLevel::Info, "OnStartNarration HalfWayVoice"), 1);
        EXPECT_TRUE(cart->MinecartAnimator->GetBool("ReduzeArrive"));
        EXPECT_NE(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic);
        EXPECT_EQ(CameraState(), E_CameraStates::EndFixedCinematicPosition);
        engine::DestroyImmediate(cart->gameObject());
    }
}

TEST_F(MoonCartTest, IntoTheMoonHidesRovuzaFromFiveToFifteenSecondsAndPlaysOnEveryLoad) {
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        auto* volume = Volume<CinematicTriggerEnterTheMoon>("EnterTheMoon");
        volume->ReduzeLocation = Place("CartSeat2", {0, 1, 60});
        volume->MineCartAnimator = TestAnimator(Place("Cart2"), {"ReduzeIn"});
        Frames(1);
        ASSERT_FALSE(Removed("EnterTheMoon"));
        Enter(volume);
        EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic);
        Seconds(4.1f);
        EXPECT_TRUE(hub_->InEscapeRoom);
        EXPECT_TRUE(volume->MineCartAnimator->GetBool("ReduzeIn"));
        Seconds(1.0f);
        EXPECT_FALSE(rovuzaAnchors_->Rotator->activeSelf());
        Seconds(9.8f);
        EXPECT_FALSE(rovuzaAnchors_->Rotator->activeSelf());
        Seconds(0.2f);
        EXPECT_TRUE(rovuzaAnchors_->Rotator->activeSelf());
        engine::DestroyImmediate(volume->gameObject());
        hub_->InEscapeRoom = false;
    }
}

TEST_F(MoonCartTest, OutOfTheMoonAsksForTheNextLevelOnce21SecondsAfterEntry) {
    auto* volume = Volume<CinematicTriggerExitTheMoon>("ExitTheMoon");
    volume->AudioObject = Narration("ExitVoice", 4.0);
    volume->FixedCameraPosition = Place("ExitShot1", {20, 4, 16});
    volume->FixedCameraPosition2 = Place("ExitShot2", {22, 4, 16});
    volume->FixedCameraPosition3 = Place("ExitShot3", {24, 4, 16});
    volume->ReduzeLocation = Place("InTheCart", {22, 0, 22});
    volume->MineCartAnimator = TestAnimator(Place("Cart3"), {"ReduzeOut"});
    hub_->InEscapeRoom = true;
    Frames(1);
    Enter(volume);
    EXPECT_EQ(ShotViewpoint(), volume->FixedCameraPosition->transform());
    Seconds(5.1f);
    EXPECT_TRUE(volume->MineCartAnimator->GetBool("ReduzeOut"));
    EXPECT_FALSE(hub_->InEscapeRoom);
    EXPECT_EQ(ShotViewpoint(), volume->FixedCameraPosition2->transform());
    Seconds(5.0f);
    EXPECT_EQ(ShotViewpoint(), volume->FixedCameraPosition3->transform());
    Seconds(10.7f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "OnLoadNextLevel()"), 0);
    Seconds(0.4f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "OnLoadNextLevel()"), 1);
    Seconds(10.0f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "OnLoadNextLevel()"), 1);
}

// The moon's finale (from the power chain) and the way out through the moon both end the Desert:
// whichever starts first keeps the end and the other stays off, so the level changes once.
TEST_F(MoonCartTest, TheDesertEndsOnceByWhicheverEndingStartsFirst) {
    for (const bool finaleFirst : {true, false}) {
        SCOPED_TRACE(finaleFirst);
        log_.Clear();
        // Each case under a key of its own: the first one's descent is saved.
        engine::GameObject* manager = Place("MoonManager", {finaleFirst ? 0.0f : 5.0f, 0, 0});
        auto* moon = manager->AddComponent<MoonPositioner_Manager>();
        moon->MagnetsActive = {true, true, true, true};
        auto* volume = Volume<CinematicTriggerExitTheMoon>("ExitTheMoon");
        volume->ReduzeLocation = Place("InTheCart", {22, 0, 22});
        Frames(1);
        if (finaleFirst)
            moon->OnFinalMoonLocation();
        Enter(volume);
        if (!finaleFirst)
            moon->OnFinalMoonLocation();
        Seconds(20.0f);
        EXPECT_EQ(moon->FinaleBegun(), finaleFirst);
        // The descent starts 10 s after the chain's call, and only when the finale kept the end.
        EXPECT_EQ(moon->finalMoonLocation, finaleFirst);
        Seconds(2.0f);
        EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the way out stays shut"), finaleFirst ? 1 : 0);
        EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the finale stays off"), finaleFirst ? 0 : 2);
        EXPECT_EQ(log_.Count(engine::LogLevel::Info, "OnLoadNextLevel()"), finaleFirst ? 0 : 1);
        // The way out's level change unloads the test scene with both; the finale's case goes first.
        if (finaleFirst) {
            engine::DestroyImmediate(volume->gameObject());
            engine::DestroyImmediate(moon->gameObject());
        }
    }
}

// A chain stamped before the four magnets are on only sinks the moon into its socket: no finale can
// play yet, so the way out through the moon still opens and ends the Desert, once, with the finale
// kept off when the last magnet would have come on.
TEST_F(MoonCartTest, AChainConnectedBeforeTheLastMagnetLeavesTheWayOutOpen) {
    engine::GameObject* manager = Place("MoonManager", {10.0f, 0, 0});
    // The way out's level change unloads the test scene; the manager is kept across it, so that
    // whether a finale began can still be asked of it afterwards.
    engine::DontDestroyOnLoad(manager);
    auto* moon = manager->AddComponent<MoonPositioner_Manager>();
    moon->MagnetsActive = {true, true, false, false};
    auto* volume = Volume<CinematicTriggerExitTheMoon>("ExitTheMoon");
    volume->ReduzeLocation = Place("InTheCart", {22, 0, 22});
    Frames(1);
    moon->OnFinalMoonLocation();
    Seconds(22.0f); // the descent starts 10 s after the chain and glides 10 s into the socket
    EXPECT_TRUE(moon->finalMoonLocation);
    EXPECT_FALSE(moon->FinaleBegun());
    Enter(volume);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the way out stays shut"), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "Reduze leaves through the moon; the finale stays off"), 1);
    // The last magnets come on while he leaves: the moon rises to them, and no finale follows.
    moon->MagnetsActive = {true, true, true, true};
    moon->OnUpdateMoonLocation();
    Seconds(22.0f);
    EXPECT_FALSE(moon->FinaleBegun());
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "OnLoadNextLevel()"), 1);
}

} // namespace
} // namespace brisal::test
