// The shipped Meadows memory machine, played the way the brisal program plays an input script: from
// the first scene of the build list, events handed to the input layer before the frame they are due
// in, until the script's quit. The progress store is the README's: Meadows, Rovuza free.

#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "creature/feedback/FeedbackUIController.h"
#include "creature/memory/MemoryMachineController.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace brisal::test {
namespace {

class ShippedMemoryMachineTest : public EngineTest {
protected:
    void SetUp() override {
        engine::Platform::SetPersistentDataPath(temp_.Path().string());
        std::filesystem::create_directories(temp_ / "Serializer");
        std::ofstream(temp_ / "Serializer" / "Profile")
            << "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#RovuzaMainObject%1#RovuzaLight%1#\n";
        engine::EngineConfig config;
        config.dataPath = "data";
        MakeEngine(config);
    }

    /// Plays data/scripts/`name` to its quit line (or `limit` seconds); false when it never quit.
    bool Play(const std::string& name, double limit) {
        engine::InputScript script = engine::InputScript::Load(DataFolder() + "/scripts/" + name);
        auto first = engine::SceneManager::LoadSceneAsync(0);
        if (!first)
            return false;
        first->immediate = true;
        engine::InputModule& input = engine::InputModule::Current();
        while (Eng().Clock().unscaledTime < limit) {
            for (const engine::InputEvent& e :
                 script.TakeDue(Eng().Clock().frameCount + 1, Eng().Clock().unscaledTime)) {
                if (e.device == "quit")
                    return true;
                input.Queue(e);
            }
            Eng().Step();
        }
        return false;
    }

    /// The index of the first line at or after `from` holding `needle`, or the line count.
    size_t Find(std::string_view needle, size_t from) const {
        const auto lines = log_.Lines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].text.find(needle) != std::string::npos)
                return i;
        return lines.size();
    }

    TempFolder temp_;
};

TEST_F(ShippedMemoryMachineTest, RovuzaActivatesTheMachineWhichNarratesLetsReduzeGoAndGrantsTheMemory) {
    ASSERT_TRUE(Play("meadows-memory.txt", 120.0));

    const char* const steps[] = {
        "[MemoryMachineController] MemoryMachine Idle",
        "[UIManager] Enter MemoryMachine MemoryMachine",
        "[MemoryMachineController] MemoryMachine Active",
        "[AudioManager] OnStartNarration MeadowsMemory_Voice",
        "[MemoryMachineController] MemoryMachine Completed",
        "[UIManager] Exit MemoryMachine",
    };
    const size_t end = log_.Lines().size();
    size_t at = 0;
    for (const char* step : steps) {
        at = Find(step, at);
        ASSERT_LT(at, end) << "missing, or out of order: " << step;
    }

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

    for (const auto& line : log_.Lines())
        EXPECT_TRUE(line.level != engine::LogLevel::Error && line.level != engine::LogLevel::Warning)
            << line.text;
}

} // namespace
} // namespace brisal::test
