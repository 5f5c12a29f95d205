// The knitting-machine tutorial: the way in (Rovuza settles 4 s and the machine starts 11 s after the
// narration; a fixed shot outlives its end of the cinematic), and the repair inside (2 s before the
// narration ends, held while the knitter runs, then the walk out under the second narration, the
// machine's collider back and the flag saved), also with its second narration or mark missing.

#include "encounters/knitting/CinematicTriggerEnterKnittingMachine.h"
#include "encounters/knitting/CinematicTriggerInKnittingMachine.h"
#include "tests/encounters/cinematics/CinematicFixture.h"

#include "characters/hud/UIManager.h"
#include "core/save/UniqueID.h"
#include "creature/knitting/KnittingMachineUIController.h"

#include "engine/physics/BoxCollider.h"

namespace brisal::test {
namespace {

class KnittingTutorialTest : public CinematicTest {
protected:
    void SetUp() override {
        CinematicTest::SetUp();
        ui_ = UIManager::Instance.Get();
        if (!ui_)
            ui_ = Child(root_, "UI")->AddComponent<UIManager>();
        knitter_ = Child(ui_->gameObject(), "KnittingScreen")->AddComponent<KnittingMachineUIController>();
        ui_->KnittingMachineUIController = knitter_;
        Frames(1);
    }
    bool Saved(const engine::Component* volume) const {
        return Serializer::OnLoadBool(UniqueID::GetUniqueString(volume));
    }

    UIManager* ui_ = nullptr;
    KnittingMachineUIController* knitter_ = nullptr;
};

TEST_F(KnittingTutorialTest, TheWayInSettlesRovuzaAndStartsTheMachineAfterTheNarrationAndKeepsItsShot) {
    auto* volume = Volume<CinematicTriggerEnterKnittingMachine>("EnterMachine");
    volume->AudioObject = Narration("EnterVoice", 3.0);
    volume->FixedCameraPosition = Place("MachineShot", {24, 3, 20});
    volume->EndCinematic = true;
    Frames(1);
    Enter(volume);
    Seconds(2.9f);
    EXPECT_FALSE(Saved(volume));
    Seconds(0.2f); // the narration alone: no extra second
    EXPECT_TRUE(Saved(volume));
    EXPECT_TRUE(InShot()); // the fixed shot stays for the volume inside
    EXPECT_EQ(ShotViewpoint(), volume->FixedCameraPosition->transform());
    Seconds(3.8f);
    EXPECT_NE(hub_->CurrentRovuzaCharacterState, E_RovuzaCharacterStates::InKnittingMachine);
    Seconds(0.3f);
    EXPECT_EQ(hub_->CurrentRovuzaCharacterState, E_RovuzaCharacterStates::InKnittingMachine);
    EXPECT_FALSE(log_.Contains("the tutorial machine starts"));
    Seconds(6.9f);
    EXPECT_TRUE(log_.Contains("the tutorial machine starts")); // 11 s after the narration
}

TEST_F(KnittingTutorialTest, TheRepairWaitsOnTheKnitterThenReduzeWalksOutAndTheTutorialEnds) {
    struct Case {
        const char* name;
        bool second;
        bool mark;
    };
    for (const Case& c :
         {Case{"Whole", true, true}, Case{"NoSecondNarration", false, true}, Case{"NoMark", true, false}}) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        auto* volume = Volume<CinematicTriggerInKnittingMachine>(c.name);
        volume->AudioObject = Narration(std::string(c.name) + "Voice", 5.0);
        if (c.second)
            volume->AudioObject2 = Narration(std::string(c.name) + "Voice2", 4.0);
        if (c.mark)
            volume->ReduzePosition2 = Place(std::string(c.name) + "Out", {26, 0, 26});
        volume->FixedCameraPosition = Place(std::string(c.name) + "Shot", {24, 3, 20});
        volume->FixedCameraPosition2 = Place(std::string(c.name) + "Shot2", {28, 3, 20});
        auto* machine =
            Place(std::string(c.name) + "Machine", {40, 0, 40})->AddComponent<engine::BoxCollider>();
        machine->SetIsTrigger(true);
        volume->KnittingMachineCollider = machine;
        volume->EndCinematic = true;
        Frames(1);
        EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'AudioObject2' is not set"), c.second ? 0 : 1);
        EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'ReduzePosition2' is not set"), c.mark ? 0 : 1);
        Enter(volume);
        EXPECT_FALSE(machine->enabled());
        Seconds(2.9f);
        EXPECT_FALSE(log_.Contains("the knitting machine repairs Reduze"));
        knitter_->runningKnitter = true;
        Seconds(0.2f); // 2 s before the narration ends
        EXPECT_TRUE(log_.Contains("the knitting machine repairs Reduze"));
        Seconds(10.0f);
        EXPECT_FALSE(log_.Contains("Reduze walks out")); // the knitter still runs
        knitter_->runningKnitter = false;
        Seconds(0.1f);
        EXPECT_TRUE(log_.Contains("Reduze walks out of the knitting machine"));
        EXPECT_EQ(ShotViewpoint(), volume->FixedCameraPosition2->transform());
        EXPECT_EQ(Saved(volume), !c.second); // without a second narration there is nothing to wait on
        Seconds(c.second ? 4.1f : 0.1f);
        EXPECT_TRUE(log_.Contains("the tutorial ends"));
        EXPECT_TRUE(machine->enabled());
        EXPECT_TRUE(Saved(volume));
        EXPECT_FALSE(InShot());
        engine::DestroyImmediate(volume->gameObject());
    }
}

} // namespace
} // namespace brisal::test
