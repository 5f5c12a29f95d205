// The shipped memory machines, played the way the brisal program plays an input script: from the
// first scene of the build list, events handed to the input layer before the frame they are due in,
// until the script's quit. The Meadows machine from the README's store (Meadows, Rovuza free); the
// Pink Hills machine behind the stamp from the Pink Hills story's store, stamped, reloaded, played.

#include "abilities/story/ActivateMMByStamp.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "creature/feedback/FeedbackUIController.h"
#include "creature/memory/MemoryMachineController.h"
#include "tests/support/ShippedGame.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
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

    // The reward panel in the HUD showed the find in the current language, against the region's total.
    ASSERT_TRUE(UIManager::Instance && UIManager::Instance->FeedbackController);
    const auto* popup = dynamic_cast<const FeedbackUIController*>(UIManager::Instance->FeedbackController.Get());
    ASSERT_NE(popup, nullptr);
    const FeedbackUIController& panel = *popup;
    ASSERT_TRUE(panel.CollectableType && panel.CollectableCount);
    EXPECT_EQ(panel.CollectableType->text, "New memory");
    EXPECT_EQ(panel.CollectableCount->text, "1 of 1"); // Meadows holds one memory machine

    ExpectNoErrorsOrWarnings();
}

// The stamp saves the opening under its own save object, so the machine it opens still loads unused
// and can be played to its memory.
class ShippedPinkHillsMemoryTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("pinkhills-memory"); }
    static constexpr const char* kMachineKey = "4. PinkHills_PinkMemoryMachine_(-27.0, 0.0, -3.0)";
};

TEST_F(ShippedPinkHillsMemoryTest, AfterTheStampAndAReloadTheOpenedMachinePlaysToItsMemory) {
    ASSERT_TRUE(Play("pinkhills-story.txt", 200.0));
    ExpectInOrder({"'MemoryStamp': the memory machine opens"});
    EXPECT_TRUE(Serializer::OnLoadBool("4. PinkHills_MemoryStampSave_(-26.0, 0.1, -6.8)"));
    EXPECT_FALSE(Serializer::OnLoadBool(kMachineKey));

    StartProgram();
    ASSERT_TRUE(StartScript("pinkhills-memory.txt"));
    ASSERT_FALSE(PlayUntil(19.0)); // Pink Hills has been playing for a few seconds
    engine::GameObject* object = engine::GameObject::Find("PinkMemoryMachine");
    ASSERT_NE(object, nullptr);
    const auto* machine = object->GetComponent<MemoryMachineController>();
    ASSERT_NE(machine, nullptr);
    EXPECT_FALSE(machine->isComplete);
    // The stamp's restore: the machine is open and can be found, the stamp's own marker cannot.
    EXPECT_TRUE(object->GetComponent<engine::SphereCollider>()->enabled());
    engine::GameObject* stamp = engine::GameObject::Find("MemoryStamp");
    ASSERT_NE(stamp, nullptr);
    EXPECT_TRUE(stamp->GetComponent<ActivateMMByStamp>()->isComplete);
    EXPECT_FALSE(stamp->GetComponent<engine::SphereCollider>()->enabled());

    ASSERT_TRUE(PlayUntil(120.0));
    ExpectInOrder({"[MemoryMachineController] PinkMemoryMachine Idle",
                   "[UIManager] Enter MemoryMachine PinkMemoryMachine",
                   "[MemoryMachineController] PinkMemoryMachine Active",
                   "[AudioManager] OnStartNarration PinkHillsMemory_Voice",
                   "[MemoryMachineController] PinkMemoryMachine Completed",
                   "[UIManager] Exit MemoryMachine"});
    EXPECT_TRUE(machine->isComplete);
    EXPECT_EQ(CharactersManager::Instance->CurrentCharacterState, E_CharacterStates::Idle) << "let go";
    EXPECT_EQ(Serializer::OnLoadInt("memoriesFoundPinkHills"), 1);
    EXPECT_TRUE(Serializer::OnLoadBool(kMachineKey));
    ExpectNoErrorsOrWarnings();
}

} // namespace
} // namespace brisal::test
