// The shipped Desert scripts, played the way the brisal program plays an input script, from the
// README's hand-written stores: the unpowered magnet machine and the moon memory machine; and the
// moon's finale from a store with the four machines and the power chain complete.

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

constexpr const char* kDesert = "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%7#RovuzaMainObject%1#RovuzaLight%1#";

class ShippedDesertTest : public EngineTest {
protected:
    void Stores(const std::string& game, const std::string& settings) {
        engine::Platform::SetPersistentDataPath(temp_.Path().string());
        std::filesystem::create_directories(temp_ / "Serializer");
        std::ofstream(temp_ / "Serializer" / "Profile") << game << "\n";
        if (!settings.empty()) {
            std::filesystem::create_directories(temp_ / "SerializerSystem");
            std::ofstream(temp_ / "SerializerSystem" / "Profile") << settings << "\n";
        }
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
    void ExpectInOrder(std::initializer_list<const char*> steps) const {
        size_t at = 0;
        for (const char* step : steps) {
            at = Find(step, at);
            ASSERT_LT(at, log_.Lines().size()) << "missing, or out of order: " << step;
        }
    }

    TempFolder temp_;
};

TEST_F(ShippedDesertTest, TheUnpoweredMachineSendsReduzeOutThenTheMoonMemoryMachinePlays) {
    Stores(kDesert, "Init%1#\n#controlsOptions%1#currentControls%1#");
    ASSERT_TRUE(Play("desert-magnet.txt", 200.0));
    ExpectInOrder({"[UIManager] Enter MagnetMachine MagnetStand", "[MagnetMachine] OnActivate(): no power",
                   "[UIManager] Exit MagnetMachine", "[UIManager] Enter MoonMemoryMachine MoonMemoryMachine",
                   "[UIManager] Exit MoonMemoryMachine"});
    // The moon machine's exit volume is named by a field that machine's own work brings.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Desert/Moon") -
                  log_.Count(engine::LogLevel::Error, "'CinematicTriggerExitMoon': unknown field"),
              0);
}

TEST_F(ShippedDesertTest, WithTheMachinesAndThePowerChainCompleteTheMoonEndsTheDesert) {
    std::string store = kDesert;
    for (const char* x : {"-15.0", "-5.0", "5.0", "15.0"})
        store += std::string("7. Desert_MagnetMachine") + std::to_string((std::stoi(x) + 15) / 10) + "_(" + x +
                 ", 0.0, -14.0)%1#";
    store += "7. Desert_PowerChain_(24.0, 0.0, 4.0)%1#";
    Stores(store, "");
    ASSERT_TRUE(Play("desert-moon.txt", 200.0));
    ExpectInOrder({"[MagnetMachine] Complete()", "[GameManager] OnLoadNextLevel() MachineWorld"});
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[MagnetMachine] Complete()"), 4);
}

} // namespace
} // namespace brisal::test
