// The one-shot volumes: the narration volume, the switch volumes (with their state after a reload),
// the teleport, the test receiver and the stand-alone pulse's phases.

#include "core/save/UniqueID.h"
#include "encounters/volumes/CinematicTeleport.h"
#include "encounters/volumes/EnableOnTrigger.h"
#include "encounters/volumes/NarrationTrigger.h"
#include "encounters/volumes/TriggerBehaviour.h"
#include "encounters/volumes/TriggerController.h"
#include "encounters/volumes/Trigger_ActivateObjects.h"
#include "tests/encounters/cinematics/CinematicFixture.h"

#include "engine/math/QuaternionMath.h"

namespace brisal::test {
namespace {

/// Records the proximity messages of its object, with the sender's name of an entry.
class PulseProbe : public engine::Behaviour, public MessageRecorder<std::string> {
    ENGINE_COMPONENT(PulseProbe, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<PulseProbe>& t) {
        ENGINE_HANDLER(TriggerEnter);
        ENGINE_HANDLER(Trigger);
        ENGINE_HANDLER(TriggerExit);
    }
    void TriggerEnter(engine::GameObject* other) { Record("TriggerEnter", other ? other->name() : ""); }
    void Trigger() { Record("Trigger"); }
    void TriggerExit() { Record("TriggerExit"); }
};
ENGINE_REGISTER_COMPONENT(PulseProbe)

class SimpleVolumesTest : public CinematicTest {
protected:
    bool Saved(const engine::Component* volume) const {
        return Serializer::OnLoadBool(UniqueID::GetUniqueString(volume));
    }
    engine::GameObject* Switched(const std::string& name, bool active) {
        engine::GameObject* object = Place(name);
        object->SetActive(active);
        return object;
    }
};

TEST_F(SimpleVolumesTest, ANarrationVolumeNarratesOnceAndOneWithoutAssetSavesOnEveryEntry) {
    auto* narrated = Volume<NarrationTrigger>("Told");
    narrated->AudioObject = Narration("ToldVoice", 2.0);
    auto* empty = Volume<NarrationTrigger>("Untold", {30, 0, 30});
    Frames(1);
    Enter(narrated);
    Enter(narrated);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "OnStartNarration ToldVoice"), 1);
    EXPECT_TRUE(log_.Contains("[SubtitleManager] OnAddSubtitles"));
    EXPECT_FALSE(narrated->thisCollider->enabled());
    EXPECT_TRUE(Saved(narrated));
    EXPECT_FALSE(InShot()); // a narration volume never touches the camera

    Enter(empty);
    EXPECT_TRUE(Saved(empty));
    EXPECT_TRUE(empty->thisCollider->enabled());
}

TEST_F(SimpleVolumesTest, SwitchVolumesKeepTheirStateAcrossAReloadAsTheyShould) {
    engine::GameObject* shown = Switched("Bridge", false);
    engine::GameObject* hidden = Switched("Rubble", true);
    auto* enable = Volume<EnableOnTrigger>("OpenTheWay");
    enable->ObjectsToEnable = {shown};
    enable->ObjectsToDisable = {hidden};
    enable->Delay = 2.0f;
    engine::GameObject* onceOff = Switched("Fence", true);
    auto* saving = Volume<Trigger_DeactivateObjects>("TakeDownFence", {30, 0, 30});
    saving->ObjectsToDeactivate = {onceOff};
    saving->SaveWhenHit = true;
    engine::GameObject* everyOff = Switched("Lantern", true);
    auto* plain = Volume<Trigger_DeactivateObjects>("DimLantern", {40, 0, 40});
    plain->ObjectsToDeactivate = {everyOff};
    engine::GameObject* on = Switched("Sign", false);
    auto* activate = Volume<Trigger_ActivateObjects>("ShowSign", {50, 0, 50});
    activate->ObjectsToActivate = {on};
    Frames(1);

    for (engine::Component* volume :
         std::initializer_list<engine::Component*>{enable, saving, plain, activate})
        Enter(volume);
    EXPECT_FALSE(shown->activeSelf()); // the switch waits for its delay
    EXPECT_TRUE(Saved(enable));        // the volume is done at once
    Seconds(2.05f);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(onceOff->activeSelf());
    EXPECT_FALSE(everyOff->activeSelf());
    EXPECT_TRUE(on->activeSelf());

    // The next load: the scene's objects are as authored again, the volumes made anew.
    shown->SetActive(false);
    hidden->SetActive(true);
    onceOff->SetActive(true);
    everyOff->SetActive(true);
    for (engine::Component* volume : std::initializer_list<engine::Component*>{enable, saving, plain})
        engine::DestroyImmediate(volume->gameObject());
    enable = Volume<EnableOnTrigger>("OpenTheWay");
    enable->ObjectsToEnable = {shown};
    enable->ObjectsToDisable = {hidden};
    saving = Volume<Trigger_DeactivateObjects>("TakeDownFence", {30, 0, 30});
    saving->ObjectsToDeactivate = {onceOff};
    saving->SaveWhenHit = true;
    plain = Volume<Trigger_DeactivateObjects>("DimLantern", {40, 0, 40});
    plain->ObjectsToDeactivate = {everyOff};
    Frames(2);
    EXPECT_TRUE(shown->activeSelf()); // switched at creation
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(Removed("OpenTheWay"));
    EXPECT_FALSE(onceOff->activeSelf());
    EXPECT_TRUE(everyOff->activeSelf()); // nothing saved without SaveWhenHit
}

TEST_F(SimpleVolumesTest, ATeleportPutsReduzeAtItsLocationKeepingHisHeadingOnce) {
    reduze_->transform()->SetEulerAngles({0, 45, 0});
    auto* teleport = Volume<CinematicTeleport>("Portal");
    teleport->Location = Place("PortalExit", {-8, 0, 3});
    teleport->Location->transform()->SetEulerAngles({0, 180, 0});
    teleport->Delay = 1.0f;
    Frames(1);
    Enter(teleport);
    Enter(teleport);
    Seconds(0.9f);
    EXPECT_NE(reduze_->transform()->position().x, -8.0f);
    Seconds(0.2f);
    EXPECT_NEAR(engine::VectorMath::Distance(reduze_->transform()->position(), {-8, 0, 3}), 0.0f, 1e-4f);
    EXPECT_NEAR(engine::QuaternionMath::Angle(reduze_->transform()->rotation(),
                                              engine::QuaternionMath::Euler(0, 45, 0)),
                0.0f, 0.01f);
    EXPECT_TRUE(Removed("Portal"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "Reduze is put at"), 1);
}

TEST_F(SimpleVolumesTest, TheTestReceiverMovesItsObjectForTheMessagesItListensTo) {
    auto* receiver = Volume<TriggerBehaviour>("Receiver", {0, 2, 0});
    receiver->ListenToEnter = true;
    receiver->ListentoRunning = true;
    receiver->ListenToExit = true;
    Frames(1);
    Enter(receiver);
    EXPECT_FLOAT_EQ(receiver->transform()->position().y, 3.0f);
    receiver->gameObject()->SendMessage("Trigger");
    EXPECT_FLOAT_EQ(receiver->transform()->position().y, 3.01f);
    receiver->gameObject()->SendMessage("TriggerExit");
    EXPECT_FLOAT_EQ(receiver->transform()->position().y, TriggerBehaviour::kRestHeight);
}

TEST_F(SimpleVolumesTest, TheStandAlonePulseRunsItsFivePhasesInTurnAndLetsTwoLeaveTogether) {
    engine::GameObject* anchor = Place("PulseAnchor", {100, 0, 100});
    auto* pulse = Place("Pulse")->AddComponent<TriggerController>();
    pulse->TriggerLocationReduze = anchor;
    pulse->TriggerLocationRovuza = anchor;
    PulseProbe* a = Volume<PulseProbe>("NearA", {101, 0, 100});
    PulseProbe* b = Volume<PulseProbe>("NearB", {100, 0, 101});
    Frames(1); // the first phase runs at once
    EXPECT_EQ(a->Count("TriggerEnter"), 1);
    EXPECT_EQ(b->Count("TriggerEnter"), 1);
    EXPECT_EQ(a->received[0].argument, "Pulse");
    EXPECT_EQ(pulse->currentPulseAmount, 2);
    for (int phase : {3, 4, 5, 1, 2}) {
        pulse->SlowUpdate();
        EXPECT_EQ(pulse->currentPulseAmount, phase);
    }
    EXPECT_EQ(pulse->ScanObjects.size(), 2u); // unfiltered
    EXPECT_EQ(a->Count("Trigger"), 1);        // the second proximity phase: still inside

    anchor->transform()->SetPosition({200, 0, 200});
    for (int i = 0; i < 4; ++i)
        pulse->SlowUpdate();
    EXPECT_EQ(pulse->currentPulseAmount, 1);
    pulse->SlowUpdate();
    EXPECT_EQ(a->Count("TriggerExit"), 1);
    EXPECT_EQ(b->Count("TriggerExit"), 1);
    EXPECT_TRUE(pulse->previousCollisionObjects.empty());
}

} // namespace
} // namespace brisal::test
