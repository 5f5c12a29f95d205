// The shipped Meadows birds script, played the way the brisal program plays an input script, from
// the README's store (Meadows, Rovuza met): Reduze walks to the meerkats, makes a noise at them and
// stands among the creatures.

#include "abilities/birds/FlogManager.h"
#include "abilities/birds/FlogMovement.h"
#include "abilities/birds/FlockControllerExtended.h"
#include "abilities/birds/Woodpecker_Behaviour.h"
#include "abilities/scan/ScanableObject.h"
#include "abilities/small/FrogComponent.h"
#include "abilities/small/MeerkatInHole_Generic.h"
#include "abilities/small/MeerkatInHole_Generic_Controller.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "tests/support/ShippedGame.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"
#include "engine/solvers/LandingSpot.h"

#include <gtest/gtest.h>


namespace brisal::test {
namespace {

class ShippedBirdsTest : public ShippedGameTest {
protected:
    void SetUp() override {
        StartFromFlow("meadows-birds");
        ASSERT_TRUE(StartScript("meadows-birds.txt"));
    }
    static engine::Vector3 ReduzeAt() {
        return CharactersManager::Instance->ReduzeLocation->transform()->position();
    }
};

TEST_F(ShippedBirdsTest, TheNoiseBringsTheMeerkatsUpAndTheCreaturesLiveAroundReduze) {
    ASSERT_FALSE(PlayUntil(45.0));
    auto groups = engine::FindObjectsOfType<MeerkatInHole_Generic_Controller>();
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0]->allMeerkats.size(), 3u);
    for (const auto& m : groups[0]->allMeerkats)
        EXPECT_TRUE(m->isTriggered) << "Reduze stands near the group";

    ASSERT_FALSE(PlayUntil(53.0)); // the noise came at about 51 s: within its 3 to 4 s
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "OnActivateAbility Meerkats"), 1);
    for (const auto& m : groups[0]->allMeerkats) {
        EXPECT_TRUE(m->madeNoise) << m->gameObject()->name();
        EXPECT_FALSE(m->toggle) << m->gameObject()->name() << " is up";
        EXPECT_TRUE(m->ThisScannableObject->Scanable);
    }

    ASSERT_TRUE(PlayUntil(200.0)) << "the script quits";
    // The flock's spots keep away from him (or stay put where no ground away from him was found).
    auto flocks = engine::FindObjectsOfType<FlockControllerExtended>();
    ASSERT_EQ(flocks.size(), 1u);
    ASSERT_EQ(flocks[0]->LandingSpots.size(), 4u);
    for (const auto& spot : flocks[0]->LandingSpots)
        EXPECT_GE(engine::VectorMath::Distance(spot->transform()->position(), ReduzeAt()), 10.0f);

    auto woodpeckers = engine::FindObjectsOfType<Woodpecker_Behaviour>();
    ASSERT_EQ(woodpeckers.size(), 1u);
    EXPECT_NE(woodpeckers[0]->timerDrumEnd, 10.0f) << "its pecks played drums";
    EXPECT_EQ(engine::FindObjectsOfType<FrogComponent>().size(), 6u);
    auto swarms = engine::FindObjectsOfType<FlogManager>();
    ASSERT_EQ(swarms.size(), 1u);
    ASSERT_EQ(swarms[0]->flock.size(), 8u);
    for (const auto& bird : swarms[0]->flock)
        EXPECT_TRUE(bird->updating);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
