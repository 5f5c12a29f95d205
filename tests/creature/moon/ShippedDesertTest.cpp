// The shipped Desert scripts, played the way the brisal program plays an input script, from the
// stores of the Desert flows: the unpowered magnet machine, the moon cart into the moon's memory
// machine; and the moon's finale from a store with the four machines and the power chain complete.

#include "core/save/Serializer.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"


#include <gtest/gtest.h>

#include <string>

namespace brisal::test {
namespace {

using ShippedDesertTest = ShippedGameTest;

TEST_F(ShippedDesertTest, TheUnpoweredMachineSendsReduzeOut) {
    StartFromFlow("desert-magnet");
    ASSERT_TRUE(Play("desert-magnet.txt", 200.0));
    ExpectInOrder({"[UIManager] Enter MagnetMachine MagnetStand", "[MagnetMachine] OnActivate(): no power",
                   "[UIManager] Exit MagnetMachine"});
    ExpectNoErrorsOrWarnings();
}

// The moon's hall is walled: its memory machine is reached by the moon cart alone.
TEST_F(ShippedDesertTest, TheCartBringsReduzeToTheMoonMemoryMachineAndALaterLoadOpensItsExit) {
    const std::string desert = "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%7#RovuzaMainObject%1#RovuzaLight%1#";
    const std::string memoryKey = "7. Desert_MoonMemoryMachine_(0.0, 0.0, -3.0)";
    StartWith(desert + "7. Desert_ScorpionGuard_(-15.0, 0.0, -14.0)%1#PlayerLocation%-26+0+-16#PlayerRotation%0+0+0#\n",
              SettingsOf("desert-moon-cart"));
    ASSERT_TRUE(Play("desert-moon-cart.txt", 200.0));
    ExpectInOrder({"[CinematicTriggerToTheMoon] 'CinematicTriggerToTheMoon': the cart arrives",
                   "[UIManager] Enter MoonMemoryMachine MoonMemoryMachine", "[UIManager] Exit MoonMemoryMachine"});
    // The moon machine's memory is remembered: a later load opens its exit and removes it.
    EXPECT_EQ(Serializer::OnLoadInt(memoryKey), 1);
    ExpectNoErrorsOrWarnings();

    StartWith(desert + memoryKey + "%1#\n", SettingsOf("desert-moon-cart"));
    Play("desert-magnet.txt", 30.0); // the Continue and the Desert's load are enough
    ASSERT_GT(Count("[GameManager] Level '7. Desert' ready"), 0);
    EXPECT_EQ(engine::GameObject::Find("MoonMemoryMachine"), nullptr);
    engine::GameObject* exit = engine::GameObject::Find("CinematicTriggerExitTheMoon");
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->activeSelf());
}

TEST_F(ShippedDesertTest, WithTheMachinesAndThePowerChainCompleteTheMoonEndsTheDesert) {
    StartFromFlow("desert-moon");
    ASSERT_TRUE(Play("desert-moon.txt", 200.0));
    ExpectInOrder({"[MagnetMachine] Complete()", "[GameManager] OnLoadNextLevel() MachineWorld"});
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[MagnetMachine] Complete()"), 4);
}

} // namespace
} // namespace brisal::test
