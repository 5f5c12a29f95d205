// The shipped story scripts, played the way the brisal program plays an input script: Meadows from
// a store without Rovuza (twice on the same saves: the second run starts with Rovuza free and the
// tree down, without their shots), and Pink Hills from a store with Rovuza met but dark.

#include "core/save/Serializer.h"
#include "tests/support/ShippedGame.h"


#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisal::test {
namespace {

using ShippedStoryTest = ShippedGameTest;

TEST_F(ShippedStoryTest, MeadowsFreesRovuzaAndFellsTheTreeThenASecondRunStartsWithBothDone) {
    StartFromFlow("meadows-story");
    ASSERT_TRUE(Play("meadows-story.txt", 300.0));
    ExpectInOrder({"'RovuzaEncounter': freeing Rovuza",
                   "[CameraController] Reduze -> FixedCinematicPositionLerp",
                   "'RovuzaEncounter': Rovuza is free", "'FelledTree': the tree falls",
                   "[CameraController] Reduze -> FixedCinematicPositionFade",
                   "'FelledTree': the tree is down", "cave 'MeadowsCave' found"});
    EXPECT_EQ(ErrorsOfRun(), 0);
    EXPECT_TRUE(Serializer::OnLoadBool("RovuzaMainObject"));
    EXPECT_TRUE(Serializer::OnLoadBool("finishedTutorial"));

    StartProgram();
    ASSERT_TRUE(Play("meadows-story.txt", 300.0));
    EXPECT_EQ(Count("freeing Rovuza"), 0);
    EXPECT_EQ(Count("the tree falls"), 0);
    EXPECT_EQ(Count("FixedCinematicPosition"), 0);
    EXPECT_EQ(Count("cave 'MeadowsCave' found"), 0); // the cave glows again, its reward came once
    EXPECT_EQ(ErrorsOfRun(), 0);
}

TEST_F(ShippedStoryTest, PinkHillsRidesTheCogsStampsAndGetsRovuzasLightBack) {
    StartFromFlow("pinkhills-story");
    ASSERT_TRUE(Play("pinkhills-story.txt", 200.0));
    ExpectInOrder({"'CogRide': the cogs rise", "'CogRide': the ride is over", "Rovuza's light is back",
                   "'MemoryStamp': the memory machine opens"});
    EXPECT_TRUE(Serializer::OnLoadBool("RovuzaLight"));
    EXPECT_EQ(ErrorsOfRun(), 0);
}

} // namespace
} // namespace brisal::test
