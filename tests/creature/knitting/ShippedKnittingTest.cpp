// The shipped knitting script, played the way the brisal program plays an input script, from the
// README's progress store (Meadows, Rovuza met): the Elephant's legs knitted on, the head's red
// channel patched with Simple17, and on leaving only the changed flags and the patched key stored.

#include "core/save/Serializer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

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

class ShippedKnittingTest : public EngineTest {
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

    size_t Find(std::string_view needle, size_t from) const {
        const auto lines = log_.Lines();
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].text.find(needle) != std::string::npos)
                return i;
        return lines.size();
    }

    TempFolder temp_;
};

TEST_F(ShippedKnittingTest, TheScriptKnitsTheLegsPatchesTheHeadAndStoresWhatChanged) {
    ASSERT_TRUE(Play("knitting.txt", 200.0));

    const char* const steps[] = {
        "[UIManager] Enter KnittingMachine KnittingMachine",
        "built from Legs_Elephant, Body_ElephantDamaged",
        "[KnittingMachineUIController] fabric Simple17 selected",
        "[UIManager] Exit KnittingMachine",
    };
    const size_t end = log_.Lines().size();
    size_t at = 0;
    for (const char* step : steps) {
        at = Find(step, at);
        ASSERT_LT(at, end) << "missing, or out of order: " << step;
    }

    EXPECT_TRUE(Serializer::OnLoadBool("firstEnter"));
    EXPECT_TRUE(Serializer::OnLoadBool("Elephant_Legs"));
    EXPECT_TRUE(Serializer::OnLoadBool("ElephantDamaged_Body"));
    EXPECT_EQ(Serializer::OnLoadString("HeadRed"), "Simple17");
    EXPECT_EQ(Serializer::OnLoadString("ElephantDamaged_Legs"), "") << "only changed flags are written";

    // Nothing in the shipped data is refused, and no machine wait gives up.
    for (const auto& line : log_.Lines())
        EXPECT_TRUE(line.level != engine::LogLevel::Error && line.level != engine::LogLevel::Warning)
            << line.text;
}

} // namespace
} // namespace brisal::test
