// The two ability markers: their guard, ready/spent/re-arm, the messages they relay to their
// object and children, the sung notes, and the Rovuza marker's saved firing.

#include "core/save/UniqueID.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Fires markers and uses probes to record which messages reach the marker's object and its
// children. A marker reacts only while it is ready and the ability matches its own; a firing
// spends it, and a time-out or the "OnSetIsReady" message makes it ready again. Taking a probe's
// messages also empties it, so the tests read an argument first and clear old messages before the
// next step. The Rovuza marker adds a saved flag, looked up by a key from UniqueID, that lets a
// firing outlast the object.
class MarkerTest : public AbilityMarkerTest {
protected:
    /// A marker whose object has a probe on itself and one on a child.
    ReduzeAbility_Object* Watched(E_ReduzeAbility ability) {
        ReduzeAbility_Object* marker = Marker("Stone", ability);
        // Each call replaces both probe pointers, so only the newest marker can be checked through
        // them.
        probe_ = marker->gameObject()->AddComponent<ProtocolProbe>();
        childProbe_ = Child(marker->gameObject(), "Part")->AddComponent<ProtocolProbe>();
        return marker;
    }
    ProtocolProbe* probe_ = nullptr;
    ProtocolProbe* childProbe_ = nullptr;
};

TEST_F(MarkerTest, GoToRelaysOnlyForItsAbilityWhileReadyAndLeavesItReady) {
    ReduzeAbility_Object* marker = Watched(E_ReduzeAbility::Push);
    marker->GoTo(E_ReduzeAbility::Use);
    EXPECT_TRUE(probe_->Take().empty());

    marker->GoTo(E_ReduzeAbility::Push);
    // The probe is read directly here because taking the names would discard the argument, which
    // has to be the marker itself.
    ASSERT_EQ(probe_->received.size(), 1u);
    EXPECT_EQ(probe_->received[0].argument, marker);
    EXPECT_EQ(childProbe_->Take(), Names{"GoToLocation"});
    EXPECT_TRUE(marker->IsReady);
    EXPECT_TRUE(log_.Contains("[ReduzeAbility_Object] GoToLocation Stone"));

    probe_->Take();
    marker->IsReady = false;
    marker->GoTo(E_ReduzeAbility::Push);
    EXPECT_TRUE(probe_->Take().empty());
}

TEST_F(MarkerTest, AFiringSpendsTheMarkerAndItsTimeOutReArmsIt) {
    ReduzeAbility_Object* marker = Watched(E_ReduzeAbility::Push);
    // The checks at 0.9 s and 1.1 s bracket this time-out, so a re-arm that came early or late
    // would show.
    marker->TimeOutTime = 1.0f;
    marker->Activate(E_ReduzeAbility::Use);
    EXPECT_TRUE(marker->IsReady);
    EXPECT_TRUE(probe_->Take().empty());

    marker->Activate(E_ReduzeAbility::Push);
    EXPECT_FALSE(marker->IsReady);
    EXPECT_EQ(childProbe_->Take(), Names{"OnActivateAbility"});
    EXPECT_EQ(probe_->received.at(0).argument, marker);
    EXPECT_TRUE(log_.Contains("[ReduzeAbility_Object] OnActivateAbility Stone"));
    probe_->Take();

    // Spent: a second firing does nothing.
    marker->Activate(E_ReduzeAbility::Push);
    EXPECT_TRUE(probe_->Take().empty());

    Eng().RunSeconds(0.9);
    EXPECT_FALSE(marker->IsReady);
    Eng().RunSeconds(0.2);
    EXPECT_TRUE(marker->IsReady);
    // An exact match: the object gets one re-arm message, and the refused second firing has added
    // nothing to it.
    EXPECT_EQ(probe_->Take(), Names{"OnDeactivateAbility"});
    EXPECT_EQ(childProbe_->Take(), Names{"OnDeactivateAbility"});
    EXPECT_TRUE(log_.Contains("[ReduzeAbility_Object] OnDeactivateAbility Stone"));
}

TEST_F(MarkerTest, WithoutAutoResetTheMarkerStaysSpentUntilSomebodyReArmsIt) {
    ReduzeAbility_Object* marker = Watched(E_ReduzeAbility::Jump);
    marker->AutoReset = false;
    marker->Activate(E_ReduzeAbility::Jump);
    probe_->Take();
    Eng().RunSeconds(10);
    EXPECT_FALSE(marker->IsReady);
    EXPECT_TRUE(probe_->Take().empty());
    // A spent marker refuses the approach as well as the firing, so Reduze is not sent to
    // something he cannot use.
    marker->GoTo(E_ReduzeAbility::Jump);
    EXPECT_TRUE(probe_->Take().empty());

    // A puzzle re-arms it by message; the value is written as is.
    marker->gameObject()->BroadcastMessage("OnSetIsReady", true);
    EXPECT_TRUE(marker->IsReady);
    // Writing false spends the marker without a firing.
    marker->gameObject()->BroadcastMessage("OnSetIsReady", false);
    EXPECT_FALSE(marker->IsReady);
}

TEST_F(MarkerTest, TheSungNotePicksTheMessageAndAnyOtherIdStillSpendsAndReArms) {
    struct Case {
        int id;
        Names sent;
    };
    // Ids 0 to 2 pick the messages numbered 1 to 3. With 3 or -1 no note is sent, yet the marker
    // still goes through its full spend and re-arm.
    const Case cases[] = {{0, {"OnActivateAbilitySing1"}}, {1, {"OnActivateAbilitySing2"}},
                          {2, {"OnActivateAbilitySing3"}}, {3, {}}, {-1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ReduzeAbility_Object* marker = Watched(E_ReduzeAbility::Sing);
        marker->TimeOutTime = 0.5f;
        marker->ActivateSing(E_ReduzeAbility::Sing1, c.id);
        EXPECT_TRUE(marker->IsReady) << "a sing marker needs Sing, not a note";

        marker->ActivateSing(E_ReduzeAbility::Sing, c.id);
        EXPECT_FALSE(marker->IsReady);
        // Nothing has been taken since the marker was built, so this also shows that the refused
        // call above sent no message.
        EXPECT_EQ(childProbe_->Take(), c.sent);
        Eng().RunSeconds(0.6);
        EXPECT_TRUE(marker->IsReady);
        EXPECT_EQ(childProbe_->Take(), Names{"OnDeactivateAbility"});
        // The marker is removed at once because the next case builds another with the same name
        // without running a frame in between.
        engine::DestroyImmediate(marker->gameObject());
    }
}

TEST_F(MarkerTest, MarkersMoveToTheLayerThatRaysSkip) {
    ReduzeAbility_Object* reduze = Marker("Stone", E_ReduzeAbility::Push);
    RovuzaAbility_Object* rovuza = RovuzaMarker("Lamp", E_RovuzaAbility::BigLight);
    Frames(1);
    EXPECT_EQ(reduze->gameObject()->layer(), 2);
    EXPECT_EQ(rovuza->gameObject()->layer(), 2);
}

class RovuzaMarkerTest : public AbilityMarkerTest {};

TEST_F(RovuzaMarkerTest, AFiringWithoutAutoResetIsSavedAndReplayedOnceAtTheNextLoad) {
    RovuzaAbility_Object* marker = RovuzaMarker("Lamp", E_RovuzaAbility::BigLight, {3, 0, 4});
    ProtocolProbe* probe = marker->gameObject()->AddComponent<ProtocolProbe>();
    Frames(1);
    EXPECT_TRUE(probe->Take().empty());
    // The key must come out the same for a marker rebuilt with the same name at the same place, or
    // the next load would not find the flag.
    const std::string key = UniqueID::GetUniqueString(marker);
    EXPECT_FALSE(Serializer::OnLoadBool(key));

    marker->Activate(E_RovuzaAbility::Scan);
    EXPECT_TRUE(probe->Take().empty());
    marker->Activate(E_RovuzaAbility::BigLight);
    EXPECT_EQ(probe->Take(), Names{"OnActivateAbility"});
    EXPECT_FALSE(marker->IsReady);
    // The flag is written during the firing itself, with no frame needed, so a load straight
    // afterwards already sees it.
    EXPECT_TRUE(Serializer::OnLoadBool(key));
    // Three seconds are well past the 1.6 s that re-arm a marker in the test below, so it stays
    // spent because AutoReset is off.
    Eng().RunSeconds(3);
    EXPECT_FALSE(marker->IsReady);

    // The next load: the same object at the same place starts spent and replays its firing.
    engine::DestroyImmediate(marker->gameObject());
    RovuzaAbility_Object* again = RovuzaMarker("Lamp", E_RovuzaAbility::BigLight, {3, 0, 4});
    // The probe is attached before the first frame, in time for the replay. Two frames then run,
    // and a single message shows that the replay does not repeat.
    ProtocolProbe* againProbe = Child(again->gameObject(), "Bulb")->AddComponent<ProtocolProbe>();
    Frames(2);
    EXPECT_FALSE(again->IsReady);
    ASSERT_EQ(againProbe->received.size(), 1u);
    EXPECT_EQ(againProbe->received[0].message, "OnActivateAbility");
    EXPECT_EQ(againProbe->received[0].argument, again);
}

TEST_F(RovuzaMarkerTest, WithAutoResetTheSavedFlagIsIgnoredAndTheReArmIsSilent) {
    RovuzaAbility_Object* placed = RovuzaMarker("Lamp", E_RovuzaAbility::BigLight, {3, 0, 4});
    // The flag is planted by hand, as if an earlier firing had been saved; the placed marker
    // serves only to supply the key.
    Serializer::OnSave(UniqueID::GetUniqueString(placed), true);
    engine::DestroyImmediate(placed->gameObject());

    RovuzaAbility_Object* marker = RovuzaMarker("Lamp", E_RovuzaAbility::BigLight, {3, 0, 4});
    // This is set before the first frame, the point at which a saved firing would be replayed.
    marker->AutoReset = true;
    ProtocolProbe* probe = marker->gameObject()->AddComponent<ProtocolProbe>();
    Frames(1);
    EXPECT_TRUE(marker->IsReady);
    EXPECT_TRUE(probe->Take().empty());

    // The flag is put back to false so that the check after the firing can tell whether the firing
    // saved anything.
    Serializer::OnSave(UniqueID::GetUniqueString(marker), false);
    marker->Activate(E_RovuzaAbility::BigLight);
    EXPECT_EQ(probe->Take(), Names{"OnActivateAbility"});
    EXPECT_FALSE(Serializer::OnLoadBool(UniqueID::GetUniqueString(marker)));
    Eng().RunSeconds(1.6);
    EXPECT_TRUE(marker->IsReady);
    // The marker is ready again but has sent nothing, unlike Reduze's marker, which announces its
    // re-arm with "OnDeactivateAbility".
    EXPECT_TRUE(probe->Take().empty());
}

TEST_F(RovuzaMarkerTest, ReduzeComingNearSavesHisLocationOnlyWhenAsked) {
    for (bool save : {true, false}) {
        SCOPED_TRACE(save);
        // The stored location is overwritten for each case; otherwise the 7 saved by the first
        // case would still be there in the second.
        Serializer::OnSave("PlayerLocation", engine::Vector3(-9999.0f));
        reduze_->transform()->SetPosition({7, 0, 2});
        RovuzaAbility_Object* marker = RovuzaMarker("Machine", E_RovuzaAbility::Activate);
        marker->SavePlayerLocation = save;
        marker->gameObject()->SendMessage("TriggerEnter", reduze_);
        const engine::Vector3 saved = Serializer::OnLoadVector3("PlayerLocation");
        // One comparison covers both cases: x has to be 7 when saving is asked for and anything
        // else when it is not.
        EXPECT_EQ(saved.x == 7.0f, save);
        engine::DestroyImmediate(marker->gameObject());
    }
}

} // namespace
} // namespace brisal::test
