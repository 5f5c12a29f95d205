// The shipped Meadows memory machine, played the way the brisal program plays an input script: from
// the first scene of the build list, events handed to the input layer before the frame they are due
// in, until the script's quit. The progress store is the README's: Meadows, Rovuza free.

#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "creature/feedback/FeedbackUIController.h"
#include "creature/memory/MemoryMachineController.h"
#include "tests/support/ShippedGame.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisal::test {
namespace {

class ShippedMemoryMachineTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("meadows-memory"); }
};

TEST_F(ShippedMemoryMachineTest, RovuzaActivatesTheMachineWhichNarratesLetsReduzeGoAndGrantsTheMemory) {
    ASSERT_TRUE(Play("meadows-memory.txt", 120.0));

    const std::vector<std::string> steps = {
        "[MemoryMachineController] MemoryMachine Idle",
        "[UIManager] Enter MemoryMachine MemoryMachine",
        "[MemoryMachineController] MemoryMachine Active",
        "[AudioManager] OnStartNarration MeadowsMemory_Voice",
        "[MemoryMachineController] MemoryMachine Completed",
        "[UIManager] Exit MemoryMachine",
    };
    ExpectInOrder(steps);

    engine::GameObject* object = engine::GameObject::Find("MemoryMachine");
    ASSERT_NE(object, nullptr);
    const auto* machine = object->GetComponent<MemoryMachineController>();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->Arms.size(), 2u);
    for (const auto& arm : machine->Arms) {
        ASSERT_TRUE(arm);
        EXPECT_TRUE(arm->HasParameter("Type") && arm->HasParameter("Done")) << arm->name();
    }
    EXPECT_TRUE(machine->LightReward1);
    EXPECT_TRUE(machine->Light1);
    EXPECT_EQ(Serializer::OnLoadInt("memoriesFoundMeadows"), 1);
    EXPECT_TRUE(Serializer::OnLoadBool("3. Meadows_MemoryMachine_(6.0, 0.0, 28.0)"));

    // The reward panel in the HUD showed the find in the current language.
    ASSERT_TRUE(UIManager::Instance && UIManager::Instance->FeedbackController);
    const FeedbackUIController& panel = *UIManager::Instance->FeedbackController;
    ASSERT_TRUE(panel.CollectableType && panel.CollectableCount);
    EXPECT_EQ(panel.CollectableType->text, "New memory");
    EXPECT_EQ(panel.CollectableCount->text, "1 of 5");

    ExpectNoErrorsOrWarnings();
}

} // namespace
} // namespace brisal::test
