// The shipped Meadows idle script, played as the brisal program plays an input script, from the
// README's store (Meadows, Rovuza met): the traced bison's destinations keep coming, every group's
// census finds all its agents on the mesh, and nothing is logged as an error.

#include "tests/support/EngineFixture.h"

#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace brisal::test {
namespace {

class ShippedCrittersTest : public EngineTest {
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

    /// Plays data/scripts/`name` for `seconds` of unscaled time.
    void Play(const std::string& name, double seconds) {
        engine::InputScript script = engine::InputScript::Load(DataFolder() + "/scripts/" + name);
        auto first = engine::SceneManager::LoadSceneAsync(0);
        ASSERT_TRUE(first);
        first->immediate = true;
        engine::InputModule& input = engine::InputModule::Current();
        while (Eng().Clock().unscaledTime < seconds) {
            for (const engine::InputEvent& e :
                 script.TakeDue(Eng().Clock().frameCount + 1, Eng().Clock().unscaledTime))
                if (e.device != "quit")
                    input.Queue(e);
            Eng().Step();
        }
    }

    TempFolder temp_;
};

TEST_F(ShippedCrittersTest, TheIdleScriptKeepsTheHerdsRoamingOnTheirMesh) {
    Play("meadows-idle.txt", 200);
    EXPECT_GE(log_.Count(engine::LogLevel::Info, "[GeneralCritter_Behaviour] Bison_generic123 destination"), 20);
    // "[<controller class>] <object> on mesh <n>/<total>": every agent on its mesh.
    int lines = 0;
    for (const auto& line : log_.Lines()) {
        const std::string& text = line.text;
        const size_t at = text.find(" on mesh ");
        if (text.empty() || text[0] != '[' || at == std::string::npos)
            continue;
        const std::string counts = text.substr(at + 9);
        const size_t slash = counts.find('/');
        ASSERT_NE(slash, std::string::npos) << text;
        ++lines;
        EXPECT_EQ(counts.substr(0, slash), counts.substr(slash + 1)) << text;
    }
    // Six groups, each at about 60, 120 and 180 s after Meadows has loaded.
    EXPECT_GE(lines, 6 * 2);
    for (const char* group : {"[CritterController] CritterGroup", "[PackCritterController] CritterPack",
                              "[Sheep_Controller] SheepHerd", "[Beaver_Controller] BeaverColony",
                              "[Lizard_Controller] LizardGroup", "[GeneralCritter_Controller] BisonHerd"})
        EXPECT_TRUE(log_.Contains(group)) << group;
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
