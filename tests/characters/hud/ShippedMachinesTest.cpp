#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace brisal::test {
namespace {

// The shipped Meadows machines script, played the way the brisal program plays an input script:
// from the first scene of the build list, events handed to the input layer before the frame they
// are due in, until the script's quit. The progress store is the README's: Meadows, Rovuza met.
class ShippedMachinesTest : public EngineTest {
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

TEST_F(ShippedMachinesTest, TheScriptVisitsBothMachinesScansTheSaddleAndLightsTheLamp) {
    ASSERT_TRUE(Play("meadows-machines.txt", 200.0));

    // The visits in the order the script makes them; each step after the one before.
    const char* const steps[] = {
        "[UIManager] Enter KnittingMachine KnittingMachine",
        "[CameraController] Rovuza -> EnteredKnittingMachine",
        "[UIManager] Exit KnittingMachine",
        "[UIManager] Enter MemoryMachine MemoryMachine",
        "[UIManager] Exit MemoryMachine",
    };
    const size_t end = log_.Lines().size();
    size_t at = 0;
    for (const char* step : steps) {
        at = Find(step, at);
        ASSERT_LT(at, end) << "missing, or out of order: " << step;
    }

    // The scan learnt the saddle's leather, after the three fabrics Reduze is first dressed in, and
    // remembered the saddle as scanned.
    EXPECT_EQ(Serializer::OnLoadString("savedKnownFabrics"), "Leather27;Simple17;Simple13;Leather2;");
    engine::GameObject* saddle = engine::GameObject::Find("LeatherSaddle");
    ASSERT_NE(saddle, nullptr);
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(saddle)));

    // The big light, pressed by the lamp, woke it: its light is still up when the script ends.
    engine::GameObject* lamp = engine::GameObject::Find("Lamp");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(lamp->GetComponent<engine::Light>(), nullptr);
    EXPECT_GT(lamp->GetComponent<engine::Light>()->intensity, 0.0f);

    // Nothing in the shipped data is refused or missing along the way.
    for (const auto& line : log_.Lines())
        EXPECT_TRUE(line.level != engine::LogLevel::Error && line.level != engine::LogLevel::Warning) << line.text;
}

} // namespace
} // namespace brisal::test
