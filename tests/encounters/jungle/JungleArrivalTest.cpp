// The Jungle's arrival: the first volume's timeline and its end (the camera on Rovuza, the buttons
// hidden, saved, gone at the next load with its beetle), the hold of Reduze's body until the chain
// saves, the drop's timeline, and the last volume that gives Reduze back and opens the knitting
// machine, whose entry collider is off at every load until then.

#include "core/save/UniqueID.h"
#include "encounters/cinematics/CinematicTrain.h"
#include "encounters/jungle/CinematicTriggerEnterJungle.h"
#include "encounters/jungle/CinematicTriggerEnterJungle2.h"
#include "encounters/jungle/CinematicTriggerEnterJungle3.h"
#include "tests/encounters/cinematics/CinematicFixture.h"

#include "engine/animation/Animator.h"
#include "engine/math/VectorMath.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"

namespace brisal::test {
namespace {

class JungleArrivalTest : public CinematicTest {
protected:
    bool Saved(const std::string& key) const { return Serializer::OnLoadBool(key); }
    engine::GameObject* Hidden(const std::string& name) {
        engine::GameObject* object = Place(name);
        object->SetActive(false);
        return object;
    }
    /// The chain of the drop and the leaving, with the beetle, its hold point and the machine.
    void Chain() {
        engine::GameObject* chain = Place("ArrivalChain", {0, 0, 40});
        chain->AddComponent<CinematicTrain>();
        engine::GameObject* beetle = Place("Beetle2", {30, 0, 40});
        drop_ = Volume<CinematicTriggerEnterJungle2>("BeetleDrop", {30, 0, 40}, chain);
        drop_->TransportBeetje = beetle->AddComponent<engine::NavMeshAgent>();
        drop_->TransportBeetjeAnimator =
            TestAnimator(beetle, {"Idle", "DropReduze", "CloseLid", "RampageAway2"});
        drop_->ReduzeLockedLocation = Place("HoldPoint", {31, 1, 40});
        drop_->StaticCamera1 = Place("DropShot1", {26, 3, 36});
        drop_->StaticCamera2 = Place("DropShot2", {34, 3, 36});
        drop_->Cogs = Hidden("Cogs");
        drop_->CogsFallen = Hidden("CogsFallen");
        leaving_ = Volume<CinematicTriggerEnterJungle3>("BeetleLeaves", {40, 0, 40}, chain);
        leaving_->AudioObject = Narration("BeetleLeaving", 2.0);
        leaving_->StaticCamera1 = Place("LeavingShot", {40, 3, 36});
        leaving_->LeavingBeatleNarration = Hidden("LeavingNarration");
        machine_ = Place("JungleKnittingMachine", {45, 0, 45})->AddComponent<engine::BoxCollider>();
        machine_->SetIsTrigger(true);
        leaving_->KnittingMachine = machine_;
    }
    engine::Vector3 RootAt() const { return anchors_->Root->transform()->position(); }

    CinematicTriggerEnterJungle2* drop_ = nullptr;
    CinematicTriggerEnterJungle3* leaving_ = nullptr;
    engine::BoxCollider* machine_ = nullptr;
};

TEST_F(JungleArrivalTest, TheArrivalPlaysItsShotsAndHandsTheCameraToRovuza) {
    auto* arrival = Volume<CinematicTriggerEnterJungle>("Arrival");
    arrival->AudioObject = Narration("ArrivalVoice", 6.0);
    engine::GameObject* beetle = Place("Beetle1", {25, 0, 20});
    arrival->TransportBeetje = beetle->AddComponent<engine::NavMeshAgent>();
    arrival->RovuzaAnimator = TestAnimator(Place("FallingRovuza"), {"Fall"});
    arrival->StaticCamera1 = Place("ArrivalShot1", {0, 3, 0});
    arrival->StaticCamera1Lerp = Place("ArrivalShot1End", {10, 3, 0});
    arrival->StaticCamera2 = Place("ArrivalShot2", {0, 3, 5});
    arrival->StaticCamera3 = Place("ArrivalShot3", {0, 3, 10});
    arrival->BeetleRunAudioLoop = Hidden("BeetleRun");
    Frames(1);
    const std::string key = UniqueID::GetUniqueString(arrival);
    Enter(arrival);
    EXPECT_TRUE(log_.Contains("OnStartNarration ArrivalVoice"));
    EXPECT_EQ(ShotViewpoint(), arrival->StaticCamera1->transform());
    Seconds(2.05f);
    EXPECT_TRUE(arrival->RovuzaAnimator->GetBool("Fall"));
    Seconds(6.0f); // the first glide (10 s) is cut off after 8 s by the second shot
    EXPECT_EQ(ShotViewpoint(), arrival->StaticCamera2->transform());
    const float cutAt = arrival->StaticCamera1->transform()->position().x;
    EXPECT_GT(cutAt, 5.0f);
    EXPECT_LT(cutAt, 10.0f);
    EXPECT_TRUE(arrival->BeetleRunAudioLoop->activeSelf());
    Seconds(8.0f);
    EXPECT_EQ(ShotViewpoint(), arrival->StaticCamera3->transform());
    EXPECT_FLOAT_EQ(arrival->StaticCamera1->transform()->position().x, cutAt); // left where it was
    Seconds(10.0f);
    EXPECT_FALSE(InShot());
    EXPECT_TRUE(Saved(key));
    EXPECT_FALSE(arrival->RovuzaAnimator->gameObject()->activeSelf());
    Seconds(2.0f);
    EXPECT_EQ(CameraState(), E_CameraStates::Rovuza);

    // The next load: the volume and its beetle are gone at the first frame.
    engine::DestroyImmediate(arrival->gameObject());
    engine::DestroyImmediate(beetle);
    auto* again = Volume<CinematicTriggerEnterJungle>("Arrival");
    again->TransportBeetje = Place("Beetle1", {25, 0, 20})->AddComponent<engine::NavMeshAgent>();
    again->AudioObject = Narration("ArrivalVoice", 6.0);
    Frames(2);
    EXPECT_TRUE(Removed("Arrival"));
    EXPECT_TRUE(Removed("Beetle1"));
}

TEST_F(JungleArrivalTest, TheBodyRidesInTheBeetleUntilTheChainSavesAndTheMachineOpensOnlyThen) {
    Chain();
    const engine::GameObject* hold = drop_->ReduzeLockedLocation.Get();
    Frames(1);
    EXPECT_FALSE(machine_->enabled()); // shut from the first frame
    EXPECT_EQ(RootAt(), hold->transform()->position());
    drop_->ReduzeLockedLocation->transform()->SetPosition({32, 1, 41});
    Frames(1);
    EXPECT_EQ(RootAt(), engine::Vector3(32, 1, 41)); // before the drop's volume is entered too
    const std::string dropKey = UniqueID::GetUniqueString(drop_);
    const std::string leavingKey = UniqueID::GetUniqueString(leaving_);

    Enter(drop_);
    Seconds(5.55f);
    EXPECT_TRUE(drop_->Cogs->activeSelf());
    EXPECT_TRUE(drop_->TransportBeetjeAnimator->GetBool("DropReduze"));
    Seconds(17.0f);
    EXPECT_EQ(CameraState(), E_CameraStates::Rovuza);
    EXPECT_FALSE(Saved(dropKey)); // the drop saves nothing by itself
    EXPECT_EQ(RootAt(), engine::Vector3(32, 1, 41));

    Enter(leaving_);
    EXPECT_TRUE(leaving_->LeavingBeatleNarration->activeSelf());
    EXPECT_TRUE(log_.Contains("OnStartNarration BeetleLeaving"));
    Seconds(9.9f);
    EXPECT_FALSE(machine_->enabled());
    Seconds(0.2f);
    EXPECT_TRUE(Serializer::OnLoadBool("savedReduze"));
    EXPECT_TRUE(Saved(dropKey));
    EXPECT_TRUE(Saved(leavingKey));
    EXPECT_TRUE(machine_->enabled());
    EXPECT_FALSE(Serializer::OnLoadString("PlayerLocation").empty());
    EXPECT_EQ(anchors_->Root->transform()->localPosition(), engine::Vector3(0, 0, 0));
    Frames(3); // the hold acts no more
    EXPECT_EQ(anchors_->Root->transform()->localPosition(), engine::Vector3(0, 0, 0));

    // The next load: both gone, the fallen cogs shown, the machine open.
    engine::DestroyImmediate(engine::GameObject::Find("ArrivalChain"));
    for (const char* name :
         {"Beetle2", "HoldPoint", "Cogs", "CogsFallen", "LeavingNarration", "JungleKnittingMachine"})
        if (engine::GameObject* object = engine::GameObject::Find(name))
            engine::DestroyImmediate(object);
    Chain();
    Frames(2);
    EXPECT_TRUE(Removed("BeetleDrop"));
    EXPECT_TRUE(Removed("BeetleLeaves"));
    EXPECT_TRUE(Removed("Beetle2"));
    EXPECT_TRUE(engine::GameObject::Find("CogsFallen")->activeSelf());
    EXPECT_TRUE(engine::GameObject::Find("LeavingNarration")->activeSelf());
    EXPECT_TRUE(machine_->enabled());
}

TEST_F(JungleArrivalTest, WiringThatWouldLockTheJungleIsReportedAtLoad) {
    auto* alone = Volume<CinematicTriggerEnterJungle3>("LoneLeaving");
    alone->KnittingMachine = Place("Machine")->AddComponent<engine::BoxCollider>();
    auto* drop = Volume<CinematicTriggerEnterJungle2>("HoldNowhere", {30, 0, 30});
    (void)drop;
    Frames(3);
    EXPECT_TRUE(log_.Contains("[CinematicTriggerEnterJungle3] 'LoneLeaving': not a member of a chain"));
    EXPECT_TRUE(
        log_.Contains("[CinematicTriggerEnterJungle3] 'LoneLeaving': field 'AudioObject' is not set"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "'HoldNowhere': field 'ReduzeLockedLocation' is not set"),
              1);
}

} // namespace
} // namespace brisal::test
