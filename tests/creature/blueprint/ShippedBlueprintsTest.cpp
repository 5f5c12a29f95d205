// The shipped Meadows blueprint machines, played through the rewards script the way the brisal
// program plays an input script: the memory machine first, then the Frog's machine entered, its lane
// buttons pressed and its exit taken; the Elephant's machine, whose animal Reduze knows from the
// start, shows its blueprint out and turns off at every load.

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "creature/blueprint/BluePrintMachine.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisal::test {
namespace {

using States = BluePrintMachine::E_BluePrintMachineStates;

class ShippedBlueprintsTest : public ShippedGameTest {
protected:
    static BluePrintMachine* Machine(const char* name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        return object ? object->GetComponent<BluePrintMachine>() : nullptr;
    }
};

TEST_F(ShippedBlueprintsTest, TheScriptPlaysTheFrogsMachineAndLeavesByItsExitWhileTheElephantsStaysOff) {
    StartFromFlow("rewards");
    ASSERT_TRUE(Play("rewards.txt", 200.0));

    const std::vector<std::string> steps = {
        "[UIManager] Enter MemoryMachine MemoryMachine",
        "[UIManager] Exit MemoryMachine",
        "[UIManager] Enter BluePrintMachine FrogMachine",
        "[BluePrintMachine] FrogMachine StartUp",
        "[BluePrintMachine] FrogMachine Running",
        "[BluePrintMachine] FrogMachine WaitForShutDown",
        "[BluePrintMachine] FrogMachine ShutDown",
        "[BluePrintMachine] FrogMachine Idle",
        "[UIManager] Exit BluePrintMachine",
    };
    ExpectInOrder(steps);
    ExpectInOrder({"[BluePrintMachine] ElephantMachine AlreadyCompleted", "[BluePrintMachine] ElephantMachine Disabled"});

    // The memory was counted and remembered.
    EXPECT_EQ(Serializer::OnLoadInt("memoriesFoundMeadows"), 1);
    engine::GameObject* memory = engine::GameObject::Find("MemoryMachine");
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(Serializer::OnLoadInt(UniqueID::GetUniqueString(memory)), 1);

    // The lane buttons reached the machine: the first arm pressed twice, the others once.
    BluePrintMachine* frog = Machine("FrogMachine");
    ASSERT_NE(frog, nullptr);
    EXPECT_EQ(frog->Button1Value, 0);
    EXPECT_EQ(frog->Button2Value + frog->Button3Value + frog->Button4Value, 3);
    EXPECT_EQ(frog->currentState, States::Idle);
    EXPECT_EQ(Machine("ElephantMachine")->currentState, States::Disabled);

    ExpectNoErrorsOrWarnings();
}

TEST_F(ShippedBlueprintsTest, AFrogKnownInTheStoreTurnsItsMachineOffAtLoad) {
    StartWith("Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#RovuzaMainObject%1#RovuzaLight%1#"
              "savedKnownBodyParts%ElephantDamaged;Elephant;Frog;#\n");
    Play("rewards.txt", 20.0); // the Continue and the load are enough
    EXPECT_GT(Count("[BluePrintMachine] FrogMachine AlreadyCompleted"), 0);
    EXPECT_GT(Count("[BluePrintMachine] ElephantMachine AlreadyCompleted"), 0);
}

} // namespace
} // namespace brisal::test
