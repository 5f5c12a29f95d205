// The shipped Desert scripts, played the way the brisal program plays an input script, from the
// stores of the Desert flows: the unpowered magnet machine and the moon memory machine; and the
// moon's finale from a store with the four machines and the power chain complete.

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"


#include <gtest/gtest.h>

#include <string>

namespace brisal::test {
namespace {

using ShippedDesertTest = ShippedGameTest;

TEST_F(ShippedDesertTest, TheUnpoweredMachineSendsReduzeOutThenTheMoonMemoryMachinePlays) {
    StartFromFlow("desert-magnet");
    ASSERT_TRUE(Play("desert-magnet.txt", 200.0));
    ExpectInOrder({"[UIManager] Enter MagnetMachine MagnetStand", "[MagnetMachine] OnActivate(): no power",
                   "[UIManager] Exit MagnetMachine", "[UIManager] Enter MoonMemoryMachine MoonMemoryMachine",
                   "[UIManager] Exit MoonMemoryMachine"});
    // The moon machine's memory is remembered: a later load opens its exit and removes it.
    engine::GameObject* moon = engine::GameObject::Find("MoonMemoryMachine");
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(Serializer::OnLoadInt(UniqueID::GetUniqueString(moon)), 1);
    ExpectNoErrorsOrWarnings();

    StartProgram();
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
