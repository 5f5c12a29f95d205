// The aphid's queue: dispensers are served in the order their balls were released, and a dispenser
// shot out again while its ball still waits is not queued twice (its ball carries the latest colour).

#include "puzzles/wool/AphidWoolTransport.h"
#include "abilities/wool/BallOfWoolDrop.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/World.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class AphidWoolTransportTest : public EngineTest {
protected:
    BallOfWoolDrop* Dispenser(const std::string& name, E_PickUpable color) {
        auto* dispenser = Place(name)->AddComponent<BallOfWoolDrop>();
        dispenser->Color = color;
        dispenser->AphidWoolTransportScript = aphid_;
        return dispenser;
    }
    AphidWoolTransport* aphid_ = nullptr;
};

TEST_F(AphidWoolTransportTest, BallsQueueInReleaseOrderAndADispenserShotAgainKeepsItsPlace) {
    aphid_ = Place("Aphid")->AddComponent<AphidWoolTransport>();
    BallOfWoolDrop* red = Dispenser("Red", E_PickUpable::WoolRed);
    BallOfWoolDrop* blue = Dispenser("Blue", E_PickUpable::WoolBlue);
    BallOfWoolDrop* tube = Dispenser("TubeLeft", E_PickUpable::WoolRed);
    Frames(1);
    red->OnActivateAbilityWithoutReduze();
    tube->OnActivateAbilityWithoutReduze();
    blue->OnActivateAbilityWithoutReduze();
    // The tube shoots a second wrong colour out the same way before the first was fetched.
    tube->OnSetColorEnum(E_PickUpable::WoolBlue);
    tube->OnActivateAbilityWithoutReduze();

    ASSERT_EQ(aphid_->WoolDrops.size(), 3u);
    EXPECT_EQ(aphid_->WoolDrops[0].Get(), red);
    EXPECT_EQ(aphid_->WoolDrops[1].Get(), tube);
    EXPECT_EQ(aphid_->WoolDrops[2].Get(), blue);
    EXPECT_EQ(aphid_->WoolDrops[1]->Color, E_PickUpable::WoolBlue);
    EXPECT_TRUE(log_.Contains("TubeLeft is queued already; its ball now carries WoolBlue"));
}

} // namespace
} // namespace brisal::test
