// The shipped Desert scripts, played the way the brisal program plays an input script, from the
// README's hand-written stores: the unpowered magnet machine and the moon memory machine; and the
// moon's finale from a store with the four machines and the power chain complete.

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"


#include <gtest/gtest.h>

#include <string>

namespace brisal::test {
namespace {

constexpr const char* kDesert = "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%7#RovuzaMainObject%1#RovuzaLight%1#";

using ShippedDesertTest = ShippedGameTest;

TEST_F(ShippedDesertTest, TheUnpoweredMachineSendsReduzeOutThenTheMoonMemoryMachinePlays) {
    StartWith(std::string(kDesert) + "\n", kKeyboardScheme);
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
    std::string store = kDesert;
    for (const char* x : {"-15.0", "-5.0", "5.0", "15.0"})
        store += std::string("7. Desert_MagnetMachine") + std::to_string((std::stoi(x) + 15) / 10) + "_(" + x +
                 ", 0.0, -14.0)%1#";
    store += "7. Desert_PowerChain_(24.0, 0.0, 4.0)%1#";
    StartWith(store + "\n");
    ASSERT_TRUE(Play("desert-moon.txt", 200.0));
    ExpectInOrder({"[MagnetMachine] Complete()", "[GameManager] OnLoadNextLevel() MachineWorld"});
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[MagnetMachine] Complete()"), 4);
}

} // namespace
} // namespace brisal::test
