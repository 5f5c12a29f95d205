// Pick-up sources and drop places, the receivers at a drop place, and the carried copy's shrink,
// drop and fall.

#include "abilities/pickups/AbilityResult_PickUp_Component.h"
#include "abilities/pickups/PickupObjectDrop.h"
#include "abilities/registry/PickupDatabase.h"
#include "core/save/UniqueID.h"
#include "encounters/engagements/Engagement_DropLocation.h"
#include "puzzles/water/Puzzle_WaterPump.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/ui/Sprite.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Runs the hand-over of a carried item at a drop place, then the timed shrinking and falling of
// the item itself. A test builds a place, runs a frame so that it reads its item from the table,
// puts a copy on the hub and sends the arrival message. The place answers by broadcasting the
// wanted and carried types to its receivers, and the copy leaves the hub and is destroyed whatever
// they decide. The table must exist before the place's first frame and before a copy is given its
// record.
class PickupTest : public AbilityMarkerTest {
protected:
    void SetUp() override {
        AbilityMarkerTest::SetUp();
        engine::GameObject* table = engine::GameObject::Create("PickupDatabase");
        for (E_PickUpable type : {E_PickUpable::WoolRed, E_PickUpable::WoolBlue}) {
            auto* def = Child(table, engine::EnumName(type))->AddComponent<PickupObjects>();
            def->ThisPickupable = type;
            // A sprite without a texture is enough: the tests only need an icon that is not null.
            def->ThisIcon = engine::Sprite::Create(nullptr);
        }
        // Added last, so both definitions already hang under the table when the database component
        // is created.
        table->AddComponent<PickupDatabase>();
    }
    /// A drop place wanting `wanted`, with a probe on the place.
    AbilityResult_PickUp_Component* DropPlace(E_PickUpable wanted) {
        ReduzeAbility_Object* marker = Marker("Pump", E_ReduzeAbility::PickUp);
        auto* place = marker->gameObject()->AddComponent<AbilityResult_PickUp_Component>();
        // This flag tells a drop place from a pick-up source; the source test leaves it at its
        // default.
        place->isDropLocation = true;
        place->Pickupable = wanted;
        return place;
    }
    /// Reduze carries a copy of `type` under the hub, as the hub makes it.
    engine::GameObject* Carry(E_PickUpable type) {
        engine::GameObject* copy = Child(hub_->gameObject(), "CarriedWool");
        // The record put on the copy is what tells a drop place which type is carried. It comes
        // through PickupDatabase::Instance, so SetUp's table must be in place.
        copy->AddComponent<PickupObjectDrop>()->OnAddInfo(PickupDatabase::Instance->OnReturnPickupInfo(type));
        // Hidden, in the state a picked-up item reaches once it has shrunk away.
        copy->SetActive(false);
        hub_->CurrentPickedUpObject = copy;
        return copy;
    }
    static void Arrive(engine::Component* place) {
        // RequireReceiver makes the engine log a message that nobody takes, which is what the "has
        // no receiver" checks look for.
        place->gameObject()->BroadcastMessage("OnTriggerAbility", place->GetComponent<ReduzeAbility_Object>(),
                                              engine::SendMessageOptions::RequireReceiver);
    }
};

TEST_F(PickupTest, APlaceKnowsItsItemFromTheTableAtItsFirstFrame) {
    AbilityResult_PickUp_Component* place = DropPlace(E_PickUpable::WoolBlue);
    Frames(1);
    EXPECT_EQ(place->pickupInfo.PickupName, "WoolBlue");
    EXPECT_NE(place->pickupInfo.PickupIcon, nullptr);
}

TEST_F(PickupTest, ADropPlaceOffersWantedAndCarriedAndTheItemIsGoneWhateverTheReceiverDecides) {
    struct Case {
        E_PickUpable wanted;
        E_PickUpable carried;
        bool delivered;
    };
    for (const Case& c : {Case{E_PickUpable::WoolRed, E_PickUpable::WoolBlue, false},
                          Case{E_PickUpable::WoolRed, E_PickUpable::WoolRed, true}}) {
        SCOPED_TRACE(engine::EnumName(c.carried));
        AbilityResult_PickUp_Component* place = DropPlace(c.wanted);
        auto* probe = place->gameObject()->AddComponent<ProtocolProbe>();
        // The pump sits on a child and the probe on the place itself, so the drop message has to
        // travel down the hierarchy to reach both.
        auto* pump = Child(place->gameObject(), "Pump")->AddComponent<Puzzle_WaterPump>();
        Frames(1);
        engine::GameObject* copy = Carry(c.carried);
        // Cleared after set-up, so the later check covers the arrival alone.
        log_.Clear();

        Arrive(place);
        ASSERT_EQ(probe->drops.size(), 1u);
        // The order in the pair matters to receivers: index 0 is the wanted type, index 1 the
        // carried one.
        EXPECT_EQ(probe->drops[0][0], c.wanted);
        EXPECT_EQ(probe->drops[0][1], c.carried);
        EXPECT_EQ(pump->OnCheckCompleted(), c.delivered);
        EXPECT_EQ(hub_->CurrentPickedUpObject.Get(), nullptr);
        // Destruction is only requested at this point, so the copy can still be read; the frame
        // below lets it finish.
        EXPECT_TRUE(copy->IsDestroyRequested());
        EXPECT_FALSE(log_.Contains("has no receiver"));
        Frames(1);
        // Removed at once, so the next round starts without this round's place and pump.
        engine::DestroyImmediate(place->gameObject());
    }
}

TEST_F(PickupTest, ADropPlaceWithoutAReceiverIsReportedByTheEngineAndStillTakesTheItem) {
    AbilityResult_PickUp_Component* place = DropPlace(E_PickUpable::WoolRed);
    Frames(1);
    engine::GameObject* copy = Carry(E_PickUpable::WoolRed);
    Arrive(place);
    // The arrival message does find the place; it is the drop message the place sends on that
    // nobody takes.
    EXPECT_TRUE(log_.Contains("BroadcastMessage OnDropPickup has no receiver"));
    EXPECT_TRUE(copy->IsDestroyRequested());
}

TEST_F(PickupTest, ADropPlaceWithNothingCarriedDoesNothing) {
    AbilityResult_PickUp_Component* place = DropPlace(E_PickUpable::WoolRed);
    auto* probe = place->gameObject()->AddComponent<ProtocolProbe>();
    Frames(1);
    log_.Clear();
    Arrive(place);
    EXPECT_TRUE(probe->drops.empty());
    // The marker stays ready, so coming with empty hands does not use the place up.
    EXPECT_TRUE(place->GetComponent<ReduzeAbility_Object>()->IsReady);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(PickupTest, ACarriedObjectWithoutItsRecordIsTakenButNothingIsDelivered) {
    AbilityResult_PickUp_Component* place = DropPlace(E_PickUpable::WoolRed);
    auto* pump = place->gameObject()->AddComponent<Puzzle_WaterPump>();
    Frames(1);
    engine::GameObject* stray = Child(hub_->gameObject(), "Stray");
    // This object carries no record, so no type can be offered. It still leaves the hub and is
    // destroyed, which keeps Reduze from being stuck with it.
    hub_->CurrentPickedUpObject = stray;
    Arrive(place);
    EXPECT_FALSE(pump->OnCheckCompleted());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'Stray' has no PickupObjectDrop"), 1);
    EXPECT_TRUE(stray->IsDestroyRequested());
    EXPECT_EQ(hub_->CurrentPickedUpObject.Get(), nullptr);
}

TEST_F(PickupTest, APickUpSourceHoldsReduzeForThePickUp) {
    ReduzeAbility_Object* marker = Marker("Sheep", E_ReduzeAbility::PickUp);
    marker->gameObject()->AddComponent<AbilityResult_PickUp_Component>();
    Frames(1);
    // With isDropLocation at its default, the same message makes Reduze busy with the pick-up
    // animation instead of taking anything from the hub.
    Arrive(marker);
    EXPECT_TRUE(movement_->busyAnimating);
    EXPECT_FALSE(log_.Contains("has no receiver"));
}

TEST_F(PickupTest, AnEngagementDropPlaceSavesItsCompletionOnlyForTheWantedItem) {
    engine::GameObject* place = engine::GameObject::Create("Nest");
    place->transform()->SetPosition({1, 2, 3});
    auto* drop = place->AddComponent<Engagement_DropLocation>();
    const std::string key = UniqueID::GetUniqueString(drop);
    // The drop message is sent directly, without a marker or a carried copy. The component is
    // given no item of its own, so the result rests on the pair. The mismatch goes first because a
    // completion, once set, would hide it.
    place->BroadcastMessage("OnDropPickup", std::array<E_PickUpable, 2>{E_PickUpable::Gear, E_PickUpable::WoolRed});
    EXPECT_FALSE(drop->isComplete);
    EXPECT_FALSE(Serializer::OnLoadBool(key));
    place->BroadcastMessage("OnDropPickup", std::array<E_PickUpable, 2>{E_PickUpable::Gear, E_PickUpable::Gear});
    EXPECT_TRUE(drop->isComplete);
    EXPECT_TRUE(Serializer::OnLoadBool(key));
}

class CarriedItemTest : public AbilityMarkerTest {
protected:
    PickupObjectDrop* Item(const engine::Vector3& scale) {
        engine::GameObject* copy = Child(hub_->gameObject(), "Wool");
        copy->transform()->SetLocalPosition({0, 1, 0});
        // The scale is set before the component is added and a frame runs, because the item
        // remembers it as its full size.
        copy->transform()->SetLocalScale(scale);
        auto* item = copy->AddComponent<PickupObjectDrop>();
        Frames(1);
        return item;
    }
};

TEST_F(CarriedItemTest, APickedUpItemShrinksAwayAndWaitsHiddenUnderTheHub) {
    PickupObjectDrop* item = Item({2, 2, 2});
    EXPECT_EQ(item->size, engine::Vector3(2, 2, 2));
    item->OnPickUp();
    // The times bracket the shrinking: at 0.15 s the item is part-way and still visible, and by
    // 0.4 s in all it has to be finished and hidden.
    Eng().RunSeconds(0.15);
    const float midway = item->transform()->localScale().x;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 2.0f);
    EXPECT_TRUE(item->gameObject()->activeSelf());
    Eng().RunSeconds(0.25);
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_FALSE(item->isPickedUp);
    EXPECT_EQ(item->transform()->localScale(), engine::Vector3(0.0f));
    EXPECT_EQ(item->transform()->localPosition(), engine::Vector3(0.0f));
}

TEST_F(CarriedItemTest, AnItemDroppedInTheOpenGrowsAtReduzesFrontFallsTenUnitsAndIsGoneAfterFiveSeconds) {
    PickupObjectDrop* item = Item({1, 1, 1});
    item->gameObject()->SetActive(false);
    reduze_->transform()->SetPosition({4, 3, 0}); // Front is 1 ahead of him
    engine::GameObject* object = item->gameObject();

    item->OnDrop();
    EXPECT_TRUE(object->activeSelf());
    // The item appears at Front, one unit ahead of (4, 3, 0), at scale 0, and then grows back to
    // its remembered size within 0.4 s.
    EXPECT_EQ(object->transform()->position(), engine::Vector3(4, 3, 1));
    EXPECT_EQ(object->transform()->localScale(), engine::Vector3(0.0f));
    Eng().RunSeconds(0.4);
    EXPECT_NEAR(object->transform()->localScale().x, 1.0f, 1e-4f);
    Eng().RunSeconds(4.5);
    // After 0.4 + 4.5 = 4.9 s at 2 units per second, the height is 3 - 9.8 = -6.8. The tolerance
    // of 0.1 equals three frames of falling.
    EXPECT_NEAR(object->transform()->position().y, 3.0f - 2.0f * 4.9f, 0.1f);
    // The raw pointer must not be used once the object is gone, so a Ref watches it and turns
    // false when it is destroyed at 5 s.
    engine::Ref<engine::GameObject> watch(object);
    Eng().RunSeconds(0.2);
    EXPECT_FALSE(watch);
}

} // namespace
} // namespace brisal::test
