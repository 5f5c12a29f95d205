// The shipped Meadows blueprint machines, played through the rewards script the way the brisal
// program plays an input script: the memory machine first, then the Frog's machine entered, its lane
// buttons pressed and its exit taken; the Elephant's machine, whose animal Reduze knows from the
// start, shows its blueprint out and turns off at every load.

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "creature/blueprint/BluePrintMachine.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace brisal::test {
namespace {

using States = BluePrintMachine::E_BluePrintMachineStates;

class ShippedBlueprintsTest : public EngineTest {
protected:
    /// A Meadows store with Rovuza free, plus `extra` keys.
    void Start(const std::string& extra = "") {
        engine::Platform::SetPersistentDataPath(temp_.Path().string());
        std::filesystem::create_directories(temp_ / "Serializer");
        std::ofstream(temp_ / "Serializer" / "Profile")
            << "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#RovuzaMainObject%1#RovuzaLight%1#" << extra << "\n";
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
    static BluePrintMachine* Machine(const char* name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        return object ? object->GetComponent<BluePrintMachine>() : nullptr;
    }

    TempFolder temp_;
};

TEST_F(ShippedBlueprintsTest, TheScriptPlaysTheFrogsMachineAndLeavesByItsExitWhileTheElephantsStaysOff) {
    Start();
    ASSERT_TRUE(Play("rewards.txt", 200.0));

    const char* const steps[] = {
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
    const size_t end = log_.Lines().size();
    size_t at = 0;
    for (const char* step : steps) {
        at = Find(step, at);
        ASSERT_LT(at, end) << "missing, or out of order: " << step;
    }
    EXPECT_LT(Find("[BluePrintMachine] ElephantMachine AlreadyCompleted", 0),
              Find("[BluePrintMachine] ElephantMachine Disabled", 0));
    EXPECT_LT(Find("[BluePrintMachine] ElephantMachine Disabled", 0), end);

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

    for (const auto& line : log_.Lines())
        EXPECT_TRUE(line.level != engine::LogLevel::Error && line.level != engine::LogLevel::Warning) << line.text;
}

TEST_F(ShippedBlueprintsTest, AFrogKnownInTheStoreTurnsItsMachineOffAtLoad) {
    Start("savedKnownBodyParts%ElephantDamaged;Elephant;Frog;#");
    Play("rewards.txt", 20.0); // the Continue and the load are enough
    EXPECT_LT(Find("[BluePrintMachine] FrogMachine AlreadyCompleted", 0), log_.Lines().size());
    EXPECT_LT(Find("[BluePrintMachine] ElephantMachine AlreadyCompleted", 0), log_.Lines().size());
}

} // namespace
} // namespace brisal::test
