// The creature set pieces: the plant's distance bands (and that every release frees Reduze), its
// scare and retreat, the scorpion at the drive button, the whale's single breach, the spider scare's
// replay, and Reduze's fall with its narrations or noises missing.

#include "encounters/setpieces/CinematicTriggerReduzeRagDoll.h"
#include "encounters/setpieces/CinematicTriggerSpiderScare.h"
#include "encounters/setpieces/MetalEatingPlant.h"
#include "encounters/setpieces/TriggerScorpionFirstTime.h"
#include "encounters/setpieces/WhaleCinematic.h"
#include "tests/encounters/cinematics/CinematicFixture.h"

#include "core/save/UniqueID.h"

#include "engine/animation/Animator.h"
#include "engine/math/VectorMath.h"

namespace brisal::test {
namespace {

// Each test builds one set piece from bare objects, wires its public fields by hand, then drives
// it with direct trigger calls or Enter and checks object state and log lines after a set number
// of frames or seconds. The wiring has to be done before the first Frames call, since that is
// where missing fields are reported. Simulated time adds up within a test, so a changed wait
// shifts every check after it.
class SetPiecesTest : public CinematicTest {
protected:
    MetalEatingPlant* Plant() {
        engine::GameObject* plant = Place("Plant", {0, 0, 100});
        auto* component = plant->AddComponent<MetalEatingPlant>();
        component->EntireObject = plant;
        component->TailBone = Child(plant, "Tail");
        component->NeckBone = Child(plant, "Neck", {0, 2, 0});
        component->HeadBone = Child(plant, "Head", {0, 3, 0});
        component->ReadyPosition = Child(plant, "Ready", {0, 3, 1});
        component->RestPosition = Child(plant, "Rest", {0, 1, 1});
        component->RovuzaFollowObject = Child(plant, "Follow", {0, 2, 0});
        component->MyAnimator = TestAnimator(plant, {"Attack", "Lure", "Scare"});
        // The hub has to point at the same object that RovuzaAt moves and LightOn reads, so that
        // distance, capture and light all concern one Rovuza.
        hub_->RovuzaObject = rovuzaAnchors_->gameObject();
        return component;
    }
    // Only x differs from the plant's root at {0, 0, 100}, so d is the exact distance between
    // them: 5 gives {5, 0, 100}, which is 5 away.
    void RovuzaAt(float d) { rovuzaAnchors_->transform()->SetPosition({d, 0, 100}); }
    bool LightOn() const { return rovuzaAnchors_->MainLight->activeSelf(); }
};

// One plant goes through all the steps, so each step starts from the state the one before it left.
TEST_F(SetPiecesTest, ThePlantsDistanceBandsSnapHoldAndReleaseAndEveryReleaseFreesReduze) {
    MetalEatingPlant* plant = Plant();
    Frames(1);
    plant->TriggerEnter(nullptr);
    struct Step {
        float d;
        bool held;
        const char* why;
    };
    // The order matters. 10.5 comes once while free and once while held and must give opposite
    // results, which shows that this band keeps the current state. The second 5.0 shows that a
    // release does not stop the plant from snapping again.
    const Step steps[] = {
        {25.0f, false, "beyond 20: ignored"},     {10.5f, false, "10 to 11, free: left alone"},
        {5.0f, true, "3 to 10: snaps and holds"}, {10.5f, true, "10 to 11, held: stays held"},
        {15.0f, false, "11 and beyond: lets go"}, {5.0f, true, "snaps again"},
        {2.0f, false, "3 or closer: lets go"},
    };
    for (const Step& step : steps) {
        // Names the step in a failure message, as all steps share the same three checks.
        SCOPED_TRACE(step.why);
        RovuzaAt(step.d);
        Frames(2);
        // The plant's flag, the hub's flag and the light have to change together; a release that
        // missed one would leave Rovuza half captured.
        EXPECT_EQ(plant->gotRovuza, step.held);
        EXPECT_EQ(hub_->IsCaptured, step.held);
        EXPECT_EQ(LightOn(), !step.held);
    }
    // The two snaps are the steps at 5.0. The held step at 10.5 must not log another one.
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the plant snaps at Rovuza"), 2);
}

TEST_F(SetPiecesTest, ThePlantScaredOffOutsideItsAreaRetreatsOnlyOnceReduzeComesBackAndGoesAfterFourSeconds) {
    MetalEatingPlant* plant = Plant();
    Frames(1);
    plant->TriggerEnter(nullptr);
    RovuzaAt(5.0f);
    Frames(2);
    ASSERT_TRUE(hub_->IsCaptured);
    // Leaving comes before the scare, so that the release below is seen to work outside the area
    // while the retreat has to wait.
    plant->TriggerExit(nullptr);
    plant->OnActivateAbility();
    EXPECT_FALSE(hub_->IsCaptured);
    EXPECT_TRUE(LightOn());
    // Longer than the four seconds of the retreat, so a timer that ran outside the area would have
    // removed the plant by now.
    Seconds(5.0f);
    EXPECT_FALSE(Removed("Plant")); // outside the area nothing runs
    plant->TriggerEnter(nullptr);
    // 3.9 s and then 0.2 s more put the two checks on either side of four seconds. The plant still
    // being there at 3.9 s also shows that the 5 s spent outside did not count.
    Seconds(3.9f);
    EXPECT_FALSE(Removed("Plant"));
    Seconds(0.2f);
    EXPECT_TRUE(Removed("Plant"));
}

TEST_F(SetPiecesTest, TheScorpionBlocksNearTheButtonUntilTheFirstMachineAndStaysReleasedAfterAReload) {
    // Called twice, so that the second scorpion has the same names and positions as the first, as
    // after a scene load.
    const auto make = [this] {
        engine::GameObject* object = Place("Scorpion", {0, 0, 50});
        auto* scorpion = object->AddComponent<TriggerScorpionFirstTime>();
        scorpion->Claws = TestAnimator(Child(object, "Claws"), {"Driving:Int"});
        scorpion->Tail = TestAnimator(Child(object, "Tail"), {"Block:Int"});
        scorpion->NavmeshObstacle = Child(object, "Obstacle");
        scorpion->DriveButton = Place("DriveButton", {0, 0, 55});
        return scorpion;
    };
    TriggerScorpionFirstTime* scorpion = make();
    // At z 20 Reduze is 35 away from the button at z 55, and the scorpion leaves the way open. At
    // z 45 he is 10 away, and it blocks.
    reduze_->transform()->SetPosition({0, 0, 20});
    Frames(2);
    EXPECT_FALSE(scorpion->NavmeshObstacle->activeSelf());
    EXPECT_EQ(scorpion->Claws->GetInteger("Driving"), 1);
    reduze_->transform()->SetPosition({0, 0, 45});
    Frames(2);
    EXPECT_TRUE(scorpion->NavmeshObstacle->activeSelf());
    EXPECT_EQ(scorpion->Tail->GetInteger("Block"), 1);
    // Reduze stays at z 45, where the scorpion was blocking a moment ago, so only the message can
    // account for the release.
    scorpion->gameObject()->BroadcastMessage("FirstTimeEver");
    Frames(1);
    EXPECT_FALSE(scorpion->NavmeshObstacle->activeSelf()); // even with Reduze beside the button
    EXPECT_EQ(scorpion->Claws->GetInteger("Driving"), 1);

    engine::DestroyImmediate(scorpion->gameObject());
    // The button is not a child of the scorpion and would outlive it, leaving two objects of that
    // name after the next make.
    engine::DestroyImmediate(engine::GameObject::Find("DriveButton"));
    scorpion = make();
    Frames(2);
    // Reduze still stands at z 45, within blocking range, so the open way has to come from the
    // remembered first time and not from his distance.
    EXPECT_TRUE(scorpion->completedFirstTime);
    EXPECT_FALSE(scorpion->NavmeshObstacle->activeSelf());
}

TEST_F(SetPiecesTest, TheWhaleBreachesOncePerLoadWhicheverWayComesFirstAndReturnsToItsPlace) {
    engine::GameObject* volume = Place("WhaleVolume", {0, 0, 70});
    auto* whale = volume->AddComponent<WhaleCinematic>();
    whale->Whale = Child(volume, "Whale", {0, -3, 0});
    whale->WhaleAnimation = TestAnimator(whale->Whale.Get(), {"Water"});
    whale->WhaleAnimation2 = TestAnimator(Child(volume, "Fin"), {"Tail"});
    Frames(1);
    // The volume is entered in two ways, one right after the other; the second must not start
    // another breach, so the log holds one line.
    whale->OnTriggerEnter(nullptr);
    Enter(whale);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the whale breaches"), 1);
    EXPECT_TRUE(whale->WhaleAnimation->GetBool("Water"));
    EXPECT_TRUE(whale->WhaleAnimation2->GetBool("Tail"));
    whale->Whale->transform()->SetLocalPosition({0, 4, 2}); // the jump's animation moved it
    Seconds(2.1f);
    EXPECT_FALSE(whale->jumping);
    // The place it returns to is the origin of its parent, not the y of -3 it was given at the
    // start.
    EXPECT_EQ(whale->Whale->transform()->localPosition(), engine::Vector3(0, 0, 0));
}

TEST_F(SetPiecesTest, ASecondSpiderScareScreamsAgainButTheSpiderStaysWhereItWent) {
    auto* scare = Volume<CinematicTriggerSpiderScare>("SpiderScare");
    scare->Spider = Place("ScareSpider", {0, 0, 80});
    scare->SpiderLerpTo = Place("SpiderGoesTo", {6, 0, 80});
    scare->SpiderAnimator = TestAnimator(scare->Spider.Get(), {"Scare"});
    Frames(1);
    Enter(scare);
    // Six seconds in, the spider has to be on its way from x 0 to x 6. The wide bounds only rule
    // out that it has not left or has already arrived; 3.1 s later it must be exactly at the goal.
    Seconds(3.0f + 3.0f);
    const float halfWay = scare->Spider->transform()->position().x;
    EXPECT_GT(halfWay, 0.5f);
    EXPECT_LT(halfWay, 5.5f);
    Seconds(3.1f);
    EXPECT_FLOAT_EQ(scare->Spider->transform()->position().x, 6.0f);
    scare->SpiderLerpTo->transform()->SetPosition({12, 0, 80}); // would show any second glide
    Enter(scare);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the spider screams"), 2);
    Seconds(3.2f);
    EXPECT_FALSE(scare->animate); // the glide ends at once
    // The goal was moved to 12 after the first glide, so this position shows which goal the second
    // run used: the new one and not the old 6.
    EXPECT_NEAR(scare->Spider->transform()->position().x, 12.0f, 0.01f);
}

TEST_F(SetPiecesTest, TheFallWithoutItsSecondNarrationOrNoisesIsReportedAndStillHandsControlBack) {
    auto* fall = Volume<CinematicTriggerReduzeRagDoll>("Fall");
    fall->AudioObject = Narration("FallVoice", 3.0);
    // One clip is too few for this set piece: the list is reported with its size, and the sequence
    // still has to run to its end.
    fall->ReduzeMakeNoise = {engine::AudioClip::Create("Ouch", 0.5)};
    fall->ReduzeRagdoll = TestAnimator(Place("Ragdoll", {0, 0, 90}), {"Fall"});
    fall->StaticCamera1 = Place("FallShot1", {4, 4, 90});
    fall->StaticCamera7 = Place("FallShot7", {4, 4, 96});
    fall->TeleportLocation = Place("Landing", {2, 0, 92});
    Frames(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'AudioObject2' is not set"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'ReduzeMakeNoise' holds 1 clip(s)"), 1);
    Enter(fall);
    EXPECT_TRUE(fall->ReduzeRagdoll->GetBool("Fall"));
    // The ragdoll stands in for Reduze during the fall, so his own object is off until the end,
    // where the two swap back.
    EXPECT_FALSE(reduze_->activeSelf());
    // The waits of the first steps add up to 5.0 s, and the last 0.1 s carries the run just past
    // them. Kept as a sum, a changed step can be adjusted by itself.
    Seconds(3.4f + 0.9f + 0.7f + 0.1f);
    EXPECT_TRUE(log_.Contains("OnStartNarration FallVoice"));
    Seconds(0.5f + 6.0f + 0.5f);
    // Steps 7 and 8 wait half of a clip that is not there: no wait at all.
    EXPECT_TRUE(log_.Contains("Reduze is back on his feet"));
    EXPECT_TRUE(reduze_->activeSelf());
    EXPECT_FALSE(fall->ReduzeRagdoll->gameObject()->activeSelf());
    EXPECT_FALSE(InShot());
}

} // namespace
} // namespace brisal::test
