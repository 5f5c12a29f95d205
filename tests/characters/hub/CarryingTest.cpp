// Picking up, carrying, exchanging and dropping a pickup: at a source, at a drop place, in the open,
// and with a source whose type has no definition.

#include "tests/characters/hub/ReduzeAbilitiesFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

// Drives the hub through carrying in two stages: OnUseAbility is the button press, which sends
// Reduze to a listed marker or acts at once, and OnPickUpByObject or OnDropObject is the hand-over
// on arrival. Most tests make the hand-over call themselves instead of waiting for the walk.
// Frames then runs the sequence out, and the disabled buttons show whether the hub is still busy.
// What is carried is read back from the hub's CurrentPickedUpObject, which a pick-up sets and a
// drop clears.
class CarryingTest : public ReduzeAbilitiesTest {
protected:
    // Gives null both with empty hands and when the carried object lacks the component, so tests
    // assert on it before reading the item's fields.
    PickupObjectDrop* Carried() const {
        return hub_->CurrentPickedUpObject ? hub_->CurrentPickedUpObject->GetComponent<PickupObjectDrop>()
                                           : nullptr;
    }
};

TEST_F(CarryingTest, APickUpAtASourceCarriesACopyAndAnotherSourceExchangesIt) {
    MarkerProbe* source = Marker("RedWool", E_ReduzeAbility::PickUp, {-10, 0, -9});
    PickupPlace(source, "RedBall");
    List({source});
    hub_->OnUseAbility(E_ReduzeAbility::PickUp, 0);
    EXPECT_EQ(source->Count("GoToLocation"), 1);
    EXPECT_THAT(DisabledReduzeButtons(), SizeIs(buttons_.size()));
    // At 60 frames a second this is just over one second, enough for the delayed sound and for the
    // arrival checked next.
    Frames(62);
    EXPECT_EQ(Playing(hub_->AudioPickup), 1) << "the pick-up sound a second after the press";

    // Reduze has arrived: the place itself hands the hub its item.
    ASSERT_NE(Carried(), nullptr);
    // Kept to compare identity later: the press near the second source must leave this same object
    // in the hub.
    engine::GameObject* first = hub_->CurrentPickedUpObject.Get();
    EXPECT_EQ(first->transform()->parent(), hub_->transform());
    EXPECT_EQ(Carried()->thisPickupInfo.PickupName, "RedBall");
    EXPECT_EQ(LimbID(creature_->armLeft), 8) << "the place starts the pick-up on every limb";
    List({source});
    Frames(kSequenceFrames / 2);
    EXPECT_FALSE(Carried()->gameObject()->activeSelf()) << "shrunk into Reduze's hands from 0.3 on";
    EXPECT_EQ(source->Count("OnActivateAbility"), 1);
    // Both halves add up to the whole sequence plus two frames of margin, after which the buttons
    // must be free again.
    Frames(kSequenceFrames / 2 + 2);
    EXPECT_THAT(DisabledReduzeButtons(), IsEmpty());

    // Carrying, the pick-up button drops: near another source Reduze walks there and swaps the item.
    MarkerProbe* other = Marker("BlueWool", E_ReduzeAbility::PickUp, {-10, 0, -8.5f});
    AbilityResult_PickUp_Component* blue = PickupPlace(other, "BlueBall");
    List({other});
    hub_->OnUseAbility(E_ReduzeAbility::PickUp, 0);
    EXPECT_EQ(other->Count("GoToLocation"), 1);
    EXPECT_EQ(Playing(hub_->AudioPickupDrop), 1) << "the drop sound plays at the press";
    EXPECT_EQ(hub_->CurrentPickedUpObject.Get(), first) << "still carried until the exchange";
    // Stands in for the arrival at the second source; the exchange happens here and not at the
    // press.
    hub_->OnPickUpByObject(blue);
    Frames(1);
    EXPECT_EQ(Carried()->thisPickupInfo.PickupName, "BlueBall");
    EXPECT_THAT(engine::FindObjectsOfType<PickupObjectDrop>(true), SizeIs(1)) << "the old copy is gone";
}

TEST_F(CarryingTest, ADropInTheOpenLetsTheItemFallWithoutASequenceAndGivesTheButtonsBackAfterASecond) {
    MarkerProbe* source = Marker("RedWool", E_ReduzeAbility::PickUp, {-10, 0, -9});
    // Hands the item over directly, with no press or walk, then lets the sequence finish so that
    // the drop starts with free buttons.
    hub_->OnPickUpByObject(PickupPlace(source, "RedBall"));
    Frames(kSequenceFrames + 2);
    PickupObjectDrop* item = Carried();
    ASSERT_NE(item, nullptr);

    // A listed marker of another ability is no drop place: the item still drops in the open.
    MarkerProbe* crate = Marker("Crate", E_ReduzeAbility::Push, {-10, 0, -9});
    // The first round drops the item picked up above. That leaves the hands empty, so the second
    // round has to pick up a new one before it can drop with the push marker listed.
    for (bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "a push marker listed" : "nothing listed");
        if (listed) {
            hub_->OnPickUpByObject(
                PickupPlace(Marker("Again", E_ReduzeAbility::PickUp, {0, 0, 0}), "RedBall"));
            Frames(kSequenceFrames + 2);
            item = Carried();
            List({crate});
        } else {
            hub_->ReduzeAbilityObjects.clear();
        }
        hub_->OnUseAbility(E_ReduzeAbility::PickUp, 0);
        EXPECT_EQ(hub_->CurrentPickedUpObject.Get(), nullptr);
        EXPECT_TRUE(item->isDropped);
        EXPECT_FALSE(hub_->drop) << "no drop sequence";
        EXPECT_THAT(DisabledReduzeButtons(), SizeIs(buttons_.size()));
        // Brackets the one-second lock: at 55 frames the buttons are still disabled, and at 65
        // they are back.
        Frames(55);
        EXPECT_THAT(DisabledReduzeButtons(), SizeIs(buttons_.size()));
        Frames(10);
        EXPECT_THAT(DisabledReduzeButtons(), IsEmpty());
        EXPECT_EQ(crate->Count("GoToLocation"), 0);
    }
    EXPECT_EQ(Playing(hub_->AudioPickupDrop), 2);
    // Counted on top of the 65 frames already run since the second drop, so both dropped items are
    // past their five seconds.
    Frames(5 * 60);
    EXPECT_THAT(engine::FindObjectsOfType<PickupObjectDrop>(true), IsEmpty()) << "gone 5 s after the drop";
}

TEST_F(CarryingTest, ADropPlaceTakesTheItemThroughItsResponderAndFiresAtThreeTenths) {
    MarkerProbe* source = Marker("RedWool", E_ReduzeAbility::PickUp, {-10, 0, -9});
    hub_->OnPickUpByObject(PickupPlace(source, "RedBall"));
    Frames(kSequenceFrames + 2);

    MarkerProbe* pump = Marker("Pump", E_ReduzeAbility::PickUp, {-10, 0, -9});
    // The last argument makes this a place that takes items, so the empty name is fine here.
    // Without that argument, an empty name gives the source without a definition used in the last
    // test.
    AbilityResult_PickUp_Component* place = PickupPlace(pump, "", true);
    List({pump});
    hub_->OnUseAbility(E_ReduzeAbility::PickUp, 0);
    EXPECT_EQ(pump->Count("GoToLocation"), 1);
    EXPECT_THAT(DisabledReduzeButtons(), SizeIs(buttons_.size()));

    // The drop responder destroys the carried item, then hands over.
    engine::Destroy(hub_->CurrentPickedUpObject.Get());
    // No frame passes after the destroy, so the hub has to cope with a carried object that is
    // already on its way out. Unlike a drop in the open, this one sets the drop flag and plays a
    // sequence.
    hub_->OnDropObject(place);
    EXPECT_EQ(hub_->CurrentPickedUpObject.Get(), nullptr);
    EXPECT_TRUE(hub_->drop);
    Frames(kSequenceFrames / 2);
    EXPECT_EQ(pump->Count("OnActivateAbility"), 1);
    Frames(kSequenceFrames / 2 + 2);
    EXPECT_FALSE(hub_->drop);
    EXPECT_THAT(DisabledReduzeButtons(), IsEmpty());
}

TEST_F(CarryingTest, EmptyHandsNearOnlyADropPlaceDoNothingAndWithNothingNearReachOut) {
    MarkerProbe* pump = Marker("Pump", E_ReduzeAbility::PickUp, {-10, 0, -9});
    PickupPlace(pump, "", true);
    List({pump});
    hub_->OnUseAbility(E_ReduzeAbility::PickUp, 0);
    EXPECT_EQ(pump->Count("GoToLocation"), 0);
    EXPECT_THAT(DisabledReduzeButtons(), IsEmpty());
    EXPECT_FALSE(hub_->pickUp);
    EXPECT_FALSE(movement_->busyAnimating);
    EXPECT_EQ(Playing(hub_->AudioPickupNoPickup), 0);
    // Over three seconds at 60 frames a second, so a late trigger from the refused press would
    // show up here.
    Frames(200);
    EXPECT_EQ(pump->Count("OnTriggerAbility"), 0) << "the watchdog finds nothing pending";

    // With the list empty the same press is no longer refused: Reduze stops, reaches out and plays
    // the no-pickup sound, yet ends with empty hands.
    hub_->ReduzeAbilityObjects.clear();
    hub_->OnUseAbility(E_ReduzeAbility::PickUp, 0);
    EXPECT_TRUE(hub_->pickUp);
    EXPECT_TRUE(agent_->isStopped());
    EXPECT_EQ(Playing(hub_->AudioPickupNoPickup), 1);
    Frames(kSequenceFrames + 2);
    EXPECT_EQ(hub_->CurrentPickedUpObject.Get(), nullptr);
    EXPECT_THAT(DisabledReduzeButtons(), IsEmpty());
}

// A source whose type has no definition hands over the all-zero record: nothing to copy.
TEST_F(CarryingTest, ASourceWithoutAnItemTemplateCarriesNothingAndStillGivesTheButtonsBack) {
    MarkerProbe* source = Marker("OddWool", E_ReduzeAbility::PickUp, {-10, 0, -9});
    AbilityResult_PickUp_Component* odd = PickupPlace(source, "");
    List({source});
    hub_->OnUseAbility(E_ReduzeAbility::PickUp, 0);
    hub_->OnPickUpByObject(odd);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "OddWool"), 1);
    EXPECT_EQ(hub_->CurrentPickedUpObject.Get(), nullptr);
    EXPECT_TRUE(hub_->pickUp) << "the empty-handed pick-up plays";
    EXPECT_EQ(Playing(hub_->AudioPickupNoPickup), 1);
    Frames(kSequenceFrames + 2);
    EXPECT_THAT(DisabledReduzeButtons(), IsEmpty());
    EXPECT_EQ(State(), E_CharacterStates::Idle);

    hub_->OnPickUpByObject(nullptr);
    // The log is not cleared in between, so this count also covers what the earlier hand-over
    // logged under the same name.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "OnPickUpByObject"), 2);
}

} // namespace
} // namespace brisal::test
