// What each responder does when its marker fires or re-arms: scan targets, the lure, the flower
// and its saved opening, the jump, the stamp kicks, the sung notes and the big-light lamp.

#include "abilities/responders/AbilityBigLight_Component.h"
#include "abilities/responders/AbilityJump_Component.h"
#include "abilities/responders/AbilityNoise_Component.h"
#include "abilities/responders/AbilitySing_Component.h"
#include "abilities/responders/AbilityStamp_Component.h"
#include "abilities/responders/Flower_Component.h"
#include "abilities/scan/ScanableObject.h"
#include "core/save/UniqueID.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/math/QuaternionMath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Fires markers and watches what the responders on the same object do, at once and over the
// following seconds. A test builds a marker, adds the responder and, where start-up work matters,
// runs a frame before firing. Firing goes through Activate or ActivateSing, or through a broadcast
// message when the marker's own part is to be left out. Timed effects are checked shortly before
// and shortly after the moment they should change, so the run times add up along a test and cannot
// be altered one by one.
class ResponderEffectsTest : public AbilityMarkerTest {
protected:
    ScanableObject* ScanTarget(engine::GameObject* parent) {
        return Child(parent, "Scan")->AddComponent<ScanableObject>();
    }
};

TEST_F(ResponderEffectsTest, NoiseAndLureMakeTheirTargetScannableWhileTheMarkerIsSpent) {
    struct Case {
        const char* what;
        bool lure;
        bool autoReset;
    };
    // Both responders run with and without re-arming, since the re-arm is what switches the target
    // off again.
    for (const Case& c : {Case{"noise", false, true}, Case{"lure", true, true}, Case{"noise, no re-arm", false, false},
                          Case{"lure, no re-arm", true, false}}) {
        SCOPED_TRACE(c.what);
        ReduzeAbility_Object* marker = Marker("Bush", E_ReduzeAbility::Noise);
        marker->AutoReset = c.autoReset;
        marker->TimeOutTime = 1.0f;
        ScanableObject* scan = ScanTarget(marker->gameObject());
        if (c.lure)
            marker->gameObject()->AddComponent<AbilityResult_LureToReduze_Component>()->ScanableObject = scan;
        else
            marker->gameObject()->AddComponent<AbilityNoise_Component>()->ScanableObject = scan;
        // The first frame lets the responder switch its target off; before that the target has its
        // own default state.
        Frames(1);
        EXPECT_FALSE(scan->enabled());

        marker->Activate(E_ReduzeAbility::Noise);
        EXPECT_TRUE(scan->enabled());
        // 1.1 s is just past the 1.0 s time-out. A marker with AutoReset has re-armed and its
        // target is off again; without it the target stays on.
        Eng().RunSeconds(1.1);
        EXPECT_EQ(scan->enabled(), !c.autoReset);
        engine::DestroyImmediate(marker->gameObject());
    }
}

// The lure responder reacts to a sung note only in part: the target becomes scannable, but isLured
// stays false, so no movement begins.
TEST_F(ResponderEffectsTest, ASungNoteAlsoMakesTheTargetScannableButDoesNotLure) {
    ReduzeAbility_Object* marker = Marker("Bush", E_ReduzeAbility::Sing);
    ScanableObject* scan = ScanTarget(marker->gameObject());
    auto* lure = marker->gameObject()->AddComponent<AbilityResult_LureToReduze_Component>();
    lure->ScanableObject = scan;
    Frames(1);
    marker->ActivateSing(E_ReduzeAbility::Sing, 2);
    EXPECT_TRUE(scan->enabled());
    EXPECT_FALSE(lure->isLured);
}

TEST_F(ResponderEffectsTest, ALuredObjectEasesTowardsReduzeForTwoSecondsThenBackAndALureRestartsIt) {
    ReduzeAbility_Object* marker = Marker("Carrot", E_ReduzeAbility::Noise);
    // Short, so that the marker has long re-armed when it is fired a second time at about 3.1 s.
    marker->TimeOutTime = 0.1f;
    auto* lure = marker->gameObject()->AddComponent<AbilityResult_LureToReduze_Component>();
    engine::GameObject* rabbit = engine::GameObject::Create("Rabbit");
    engine::GameObject* home = engine::GameObject::Create("Home");
    engine::GameObject* nearReduze = engine::GameObject::Create("NearReduze");
    nearReduze->transform()->SetPosition({10, 0, 0});
    lure->ObjectThatsLured = rabbit;
    lure->ObjectsStartPosition = home->transform();
    lure->ObjectsGotoPosition = nearReduze->transform();
    // Home is at x 0 and the goal at x 10, so x alone tells how far the rabbit has been drawn.
    auto x = [&] { return rabbit->transform()->position().x; };
    Frames(1);
    EXPECT_FLOAT_EQ(x(), 0.0f);

    marker->Activate(E_ReduzeAbility::Noise);
    // Just short of the two seconds. The next run of 0.2 s brings the total to 2.1 s, past the end
    // of the lure.
    Eng().RunSeconds(1.9);
    EXPECT_TRUE(lure->isLured);
    const float lured = x();
    // The movement is eased, so the test asks for clear progress towards 10 and not for arrival.
    EXPECT_GT(lured, 3.0f);
    Eng().RunSeconds(0.2);
    EXPECT_FALSE(lure->isLured);
    Eng().RunSeconds(1.0);
    const float returning = x();
    EXPECT_LT(returning, lured);

    // Fired while the rabbit is still on its way back. After another 1.9 s it is lured again and
    // further out than where the return was broken off.
    marker->Activate(E_ReduzeAbility::Noise);
    Eng().RunSeconds(1.9);
    EXPECT_TRUE(lure->isLured);
    EXPECT_GT(x(), returning);
}

TEST_F(ResponderEffectsTest, AnOpenedFlowerIsSavedClosesAtTheReArmAndOpensAgainAtTheNextLoad) {
    // Both flowers are built with the same name at the same place, because the second must come
    // upon the state that the first one saved.
    auto flower = [&](bool autoReset) {
        ReduzeAbility_Object* marker = Marker("Flower", E_ReduzeAbility::Use, {2, 0, 8});
        marker->AutoReset = autoReset;
        marker->TimeOutTime = 1.0f;
        auto* f = marker->gameObject()->AddComponent<Flower_Component>();
        f->MyAnimator = TriggerAnimator(Child(marker->gameObject(), "Petals"));
        f->ScanableObject = ScanTarget(marker->gameObject());
        return f;
    };
    Flower_Component* first = flower(true);
    Frames(1);
    // Taken while the first flower exists, so that its saved value can be read directly from the
    // store.
    const std::string key = UniqueID::GetUniqueString(first);
    EXPECT_FALSE(first->isComplete);
    // The flower works through the target's Scanable flag, where the noise and lure responders
    // enable and disable the whole component.
    EXPECT_FALSE(first->ScanableObject->Scanable);
    EXPECT_EQ(first->source.Get(), first->GetComponent<ReduzeAbility_Object>());
    EXPECT_EQ(first->gameObject()->layer(), 2);
    ASSERT_EQ(first->MyAnimators.size(), 1u);
    EXPECT_EQ(first->MyAnimator->cullingMode, engine::AnimatorCullingMode::CullUpdateTransforms);

    first->source->Activate(E_ReduzeAbility::Use);
    EXPECT_TRUE(first->isComplete);
    EXPECT_TRUE(Serializer::OnLoadBool(key));
    EXPECT_TRUE(first->MyAnimator->GetBool("Activate"));
    EXPECT_TRUE(first->ScanableObject->Scanable);

    // Past the 1.0 s time-out the flower closes and cannot be scanned, but the saved value remains
    // true: the save records that it was opened once, not that it is open now.
    Eng().RunSeconds(1.1);
    EXPECT_TRUE(first->MyAnimator->GetBool("DeActivate"));
    EXPECT_FALSE(first->ScanableObject->Scanable);
    EXPECT_TRUE(Serializer::OnLoadBool(key));

    // Destroying the flower and building it anew plays the part of a reload; only the saved value
    // carries over.
    engine::DestroyImmediate(first->gameObject());
    // Without AutoReset the marker cannot re-arm and close the flower, so the state restored from
    // the save is what gets checked.
    Flower_Component* again = flower(false);
    Frames(1);
    EXPECT_TRUE(again->isComplete);
    // The restored flower also spends its marker, so it cannot be opened a second time.
    EXPECT_FALSE(again->source->IsReady);
    EXPECT_TRUE(again->ScanableObject->Scanable);
    EXPECT_TRUE(again->MyAnimator->GetBool("Activate"));
}

TEST_F(ResponderEffectsTest, ASungFlowerOpensWithoutWakingItsAnimators) {
    ReduzeAbility_Object* marker = Marker("Flower", E_ReduzeAbility::Sing);
    auto* flower = marker->gameObject()->AddComponent<Flower_Component>();
    flower->MyAnimator = TriggerAnimator(Child(marker->gameObject(), "Petals"));
    Frames(1);
    // Switched off after the first frame, so that anything enabling it again would have to come
    // from the sung note. The "Activate" parameter is still set on the disabled animator.
    flower->MyAnimator->SetEnabled(false);
    marker->ActivateSing(E_ReduzeAbility::Sing, 0);
    EXPECT_TRUE(flower->isComplete);
    EXPECT_FALSE(flower->MyAnimator->enabled());
    EXPECT_TRUE(flower->MyAnimator->GetBool("Activate"));
}

TEST_F(ResponderEffectsTest, AJumpSpotSettlesOnTheGroundSendsReduzeToItsStartAndTurnsHimThere) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(8);
    // The box is 1 high and centred at y -0.5, so its top lies at y 0.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    engine::GameObject* wall = engine::GameObject::Create("NotGround"); // other layers are not ground
    // Spans y 1.5 to 2.5 straight above the marker's spot. If its layer counted as ground, a
    // search from above would stop on it.
    wall->transform()->SetPosition({5, 2, 5});
    wall->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    Frames(1);

    ReduzeAbility_Object* marker = Marker("Gap", E_ReduzeAbility::Jump, {5, 1, 5});
    auto* jump = marker->gameObject()->AddComponent<AbilityJump_Component>();
    jump->JumpStartPoint = engine::GameObject::Create("From");
    jump->JumpStartPoint->transform()->SetRotation(engine::QuaternionMath::Euler(0, 90, 0));
    jump->JumpEndPoint = engine::GameObject::Create("To");
    Frames(1);
    // The marker starts at y 1 and ends 0.1 below the ground's surface at y 0.
    EXPECT_NEAR(marker->transform()->position().y, -0.1f, 1e-3f);

    marker->Activate(E_ReduzeAbility::Jump);
    // Firing only makes the marker pending. The turn happens on arrival, which the test plays by
    // sending OnTriggerAbility itself.
    EXPECT_EQ(movement_->abilityObject.Get(), marker);
    marker->gameObject()->BroadcastMessage("OnTriggerAbility", marker, engine::SendMessageOptions::RequireReceiver);
    EXPECT_NEAR(reduze_->transform()->eulerAngles().y, 90.0f, 1e-2f);

    jump->JumpEndPoint = nullptr;
    // Cleared so that the count below covers just the broadcast with the missing end point.
    log_.Clear();
    marker->gameObject()->BroadcastMessage("OnTriggerAbility", marker);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'JumpStartPoint' and 'JumpEndPoint' must both be set"), 1);
}

TEST_F(ResponderEffectsTest, AStampKicksTheBodyAlongItsOwnUp) {
    ReduzeAbility_Object* marker = Marker("Crate", E_ReduzeAbility::Stamp, {0, 20, 0});
    // A quarter turn about z takes the up vector (0, 1, 0) to (-1, 0, 0), so a kick along the
    // body's own up shows as negative x, while one along the world's up would show in y.
    marker->transform()->SetRotation(engine::QuaternionMath::Euler(0, 0, 90)); // its up points to -x
    auto* body = marker->gameObject()->AddComponent<engine::Rigidbody>();
    // With gravity on, the fall would change the y velocity, which must stay near zero here.
    body->useGravity = false;
    marker->gameObject()->AddComponent<engine::BoxCollider>();
    auto* stamp = marker->gameObject()->AddComponent<AbilityStamp_Component>();
    Frames(1);
    EXPECT_EQ(stamp->rb.Get(), body);

    marker->Activate(E_ReduzeAbility::Stamp);
    EXPECT_EQ(stamp->source.Get(), marker);
    // The kick reaches the body's velocity through the physics step, so some frames have to pass
    // before it is read.
    Frames(3);
    EXPECT_LT(body->velocity().x, -1.0f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-3f);
}

TEST_F(ResponderEffectsTest, AStampThatAnimatesAndScansSpendsItsMarkerEvenWhenAnotherFiresIt) {
    ReduzeAbility_Object* marker = Marker("Shell", E_ReduzeAbility::Stamp);
    auto* responder = marker->gameObject()->AddComponent<AbilityStamp_AnimateAndScan_Component>();
    responder->MyAnimator = TriggerAnimator(Child(marker->gameObject(), "Lid"));
    responder->ScanableObject = ScanTarget(marker->gameObject());
    responder->ScanableObject->SetEnabled(false);
    // The message is broadcast without Activate, so the marker has not spent itself. IsReady
    // turning false is therefore the responder's doing.
    marker->gameObject()->BroadcastMessage("OnActivateAbility", marker);
    EXPECT_FALSE(marker->IsReady);
    EXPECT_TRUE(responder->MyAnimator->GetBool("Activate"));
    EXPECT_TRUE(responder->ScanableObject->enabled());
}

TEST_F(ResponderEffectsTest, EachSungNoteIsLoggedByItsNumber) {
    ReduzeAbility_Object* marker = Marker("Bell", E_ReduzeAbility::Sing);
    auto* sing = marker->gameObject()->AddComponent<AbilitySing_Component>();
    for (int id : {0, 1, 2}) {
        SCOPED_TRACE(id);
        log_.Clear();
        // The previous note spent the marker and no time passes between rounds, so it is made
        // ready by hand.
        marker->IsReady = true;
        marker->ActivateSing(E_ReduzeAbility::Sing, id);
        EXPECT_EQ(sing->source.Get(), marker);
        // Ids count from 0 and the logged names from 1: id 0 gives Sing1 and id 2 gives Sing3.
        EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[AbilitySing_Component] 'Bell': Sing" + std::to_string(id + 1) +
                                                         " trigger"),
                  1);
        // The wider search must also find just one line, which rules out a second note being
        // logged by the same firing.
        EXPECT_EQ(log_.Count(engine::LogLevel::Info, " trigger"), 1);
    }
}

TEST_F(ResponderEffectsTest, TheBigLightBrightensForTwoSecondsHoldsFiveThenFadesOut) {
    RovuzaAbility_Object* marker = RovuzaMarker("Lantern", E_RovuzaAbility::BigLight);
    marker->AutoReset = true;
    auto* lamp = marker->gameObject()->AddComponent<AbilityBigLight_Component>();
    engine::Light* light = Child(marker->gameObject(), "Bulb")->AddComponent<engine::Light>();
    light->intensity = 0.0f;
    // The bulb starts dark and disabled, so its being enabled below comes from the firing.
    light->SetEnabled(false);
    lamp->ObjectLight = light;
    lamp->Effect = EffectTemplate();
    Frames(1);

    marker->Activate(E_RovuzaAbility::BigLight);
    EXPECT_TRUE(light->enabled());
    EXPECT_EQ(Effects().size(), 1u);
    Eng().RunSeconds(1.0);
    const float halfway = light->intensity;
    EXPECT_GT(halfway, 0.5f);
    // Brings the total to 2.05 s, just past the brightening, so `active` has dropped and the
    // intensity is at its peak.
    Eng().RunSeconds(1.05);
    EXPECT_FALSE(lamp->active);
    const float bright = light->intensity;
    EXPECT_GT(bright, halfway);
    EXPECT_LT(bright, 7.0f);

    // 2.05 + 4.9 gives 6.95 s, just inside the hold, which ends at about 7 s. The next 0.5 s
    // reaches into the fade, where the light is dimmer but still enabled.
    Eng().RunSeconds(4.9); // holding
    EXPECT_FLOAT_EQ(light->intensity, bright);
    Eng().RunSeconds(0.5);
    EXPECT_LT(light->intensity, bright);
    EXPECT_TRUE(light->enabled());
    // Leaves ample time for the fade to finish. The light is then switched off as well as brought
    // to exactly zero.
    Eng().RunSeconds(8.0);
    EXPECT_FALSE(light->enabled());
    EXPECT_EQ(light->intensity, 0.0f);
}

TEST_F(ResponderEffectsTest, EachFiringOfTheBigLightRestartsItsBrightening) {
    RovuzaAbility_Object* marker = RovuzaMarker("Lantern", E_RovuzaAbility::BigLight);
    marker->AutoReset = true;
    // Re-arms before the second firing at 1.6 s, which a spent marker would ignore.
    marker->TimeOutTime = 1.5f;
    auto* lamp = marker->gameObject()->AddComponent<AbilityBigLight_Component>();
    lamp->ObjectLight = Child(marker->gameObject(), "Bulb")->AddComponent<engine::Light>();
    Frames(1);
    marker->Activate(E_RovuzaAbility::BigLight);
    Eng().RunSeconds(1.6);
    marker->Activate(E_RovuzaAbility::BigLight); // re-armed by now
    Eng().RunSeconds(1.6); // 3.2 s after the first firing
    // The second firing is 1.6 s old, so its two seconds are still running. Had the first count
    // gone on, it would have ended at 2 s and `active` would be false.
    EXPECT_TRUE(lamp->active);
}

} // namespace
} // namespace brisal::test
