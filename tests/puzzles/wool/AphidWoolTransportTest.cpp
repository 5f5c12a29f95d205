// The aphid: dispensers are served in the order their balls were released, each ball fetched,
// carried and inserted before the next; a dispenser shot out again while its ball still waits is
// not queued twice (its ball carries the latest colour); an aphid that stops more than 1 unit from
// its mark waits there. Without a navigation mesh the aphid is carried by hand to each mark.

#include "puzzles/wool/AphidWoolTransport.h"
#include "abilities/wool/BallOfWoolDrop.h"
#include "puzzles/wool/WoolTube.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class AphidWoolTransportTest : public EngineTest {
protected:
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    void Aphid() {
        engine::GameObject* object = Place("Aphid", {0, 0, 0});
        aphid_ = object->AddComponent<AphidWoolTransport>();
        aphid_->thisNavMeshAgent = object->AddComponent<engine::NavMeshAgent>();
        aphid_->StartWandering = false;
        engine::GameObject* tubeObject = Place("Tube", {10, 0, 0});
        tube_ = tubeObject->AddComponent<WoolTube>();
        tube_->CorrectBallOfWool = E_PickUpable::WoolGreen;
        tube_->PlaceLocation = Child(tubeObject, "Place", {0, 0, -2});
        aphid_->WoolTube = tube_;
    }
    BallOfWoolDrop* Dispenser(const std::string& name, E_PickUpable color, float x) {
        auto* dispenser = Place(name, {x, 0, 10})->AddComponent<BallOfWoolDrop>();
        dispenser->Color = color;
        dispenser->AphidWoolTransportScript = aphid_;
        dispenser->WoolDropLocation = Place(name + "Landing", {x, 0, 6});
        return dispenser;
    }
    void CarryTo(const engine::GameObject* mark, float off = 0.0f) {
        aphid_->transform()->SetPosition(mark->transform()->position() + engine::Vector3{off, 0, 0});
        Seconds(1.1f); // arrival is tested 1 s after the walk began
    }
    AphidWoolTransport* aphid_ = nullptr;
    WoolTube* tube_ = nullptr;
};

TEST_F(AphidWoolTransportTest, ThreeBallsAreInsertedInReleaseOrderEachAfterThePrevious) {
    Aphid();
    BallOfWoolDrop* red = Dispenser("Red", E_PickUpable::WoolRed, -4);
    BallOfWoolDrop* green = Dispenser("Green", E_PickUpable::WoolGreen, 0);
    BallOfWoolDrop* blue = Dispenser("Blue", E_PickUpable::WoolBlue, 4);
    Frames(1);
    EXPECT_TRUE(aphid_->startWaiting);
    red->OnActivateAbilityWithoutReduze();
    green->OnActivateAbilityWithoutReduze();
    blue->OnActivateAbilityWithoutReduze();
    Frames(1);
    for (BallOfWoolDrop* drop : {red, green, blue}) {
        SCOPED_TRACE(drop->gameObject()->name());
        EXPECT_EQ(aphid_->CurrentState, AphidState::Collecting);
        EXPECT_EQ(aphid_->WoolDrops.front().Get(), drop);
        CarryTo(drop->WoolDropLocation.Get());
        EXPECT_EQ(aphid_->CurrentState, AphidState::Placing);
        CarryTo(tube_->PlaceLocation.Get());
        EXPECT_EQ(aphid_->CurrentState, AphidState::Insert);
        EXPECT_EQ(aphid_->WoolDrops.front().Get(), drop); // not yet inserted
        Seconds(1.6f);
        EXPECT_EQ(tube_->pickUpableEnum, drop->Color);
    }
    EXPECT_TRUE(aphid_->WoolDrops.empty());
    EXPECT_TRUE(log_.Contains("WoolGreen is the right colour; the door opens"));
}

TEST_F(AphidWoolTransportTest, ADispenserShotAgainKeepsItsPlaceAndAnAphidShortOfItsMarkWaits) {
    Aphid();
    BallOfWoolDrop* red = Dispenser("Red", E_PickUpable::WoolRed, -4);
    BallOfWoolDrop* out = Dispenser("TubeLeft", E_PickUpable::WoolRed, 4);
    Frames(1);
    out->OnActivateAbilityWithoutReduze();
    red->OnActivateAbilityWithoutReduze();
    // The tube shoots a second wrong colour out the same way before the first was delivered.
    out->OnSetColorEnum(E_PickUpable::WoolBlue);
    out->OnActivateAbilityWithoutReduze();
    ASSERT_EQ(aphid_->WoolDrops.size(), 2u);
    EXPECT_EQ(aphid_->WoolDrops[0].Get(), out);
    EXPECT_EQ(aphid_->WoolDrops[1].Get(), red);
    EXPECT_TRUE(log_.Contains("TubeLeft is queued already; its ball now carries WoolBlue"));

    CarryTo(out->WoolDropLocation.Get(), 1.5f);
    Seconds(5.0f);
    EXPECT_EQ(aphid_->CurrentState, AphidState::Collecting); // 1.5 units short: it waits
    CarryTo(out->WoolDropLocation.Get(), 0.5f);
    EXPECT_EQ(aphid_->CurrentState, AphidState::Placing);
    CarryTo(tube_->PlaceLocation.Get());
    Seconds(1.6f);
    EXPECT_EQ(tube_->pickUpableEnum, E_PickUpable::WoolBlue); // delivered once, in its latest colour
    ASSERT_EQ(aphid_->WoolDrops.size(), 1u);
    EXPECT_EQ(aphid_->WoolDrops[0].Get(), red);
}

} // namespace
} // namespace brisal::test
