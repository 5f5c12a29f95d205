// The shipped root and Meadows, played the way the brisal program plays the main-menu script on a
// store at Meadows: Reduze is built from the damaged elephant and dressed in the three default
// fabrics before the region is ready, and the store learns what a fresh game knows.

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

class ShippedCreatureTest : public EngineTest {
protected:
    void SetUp() override {
        engine::Platform::SetPersistentDataPath(temp_.Path().string());
        std::filesystem::create_directories(temp_ / "Serializer");
        std::ofstream(temp_ / "Serializer" / "Profile") << "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#\n";
        engine::EngineConfig config;
        config.dataPath = "data";
        MakeEngine(config);
    }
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
    size_t Find(std::string_view needle) const {
        const auto lines = log_.Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(needle) != std::string::npos)
                return i;
        return lines.size();
    }

    TempFolder temp_;
};

TEST_F(ShippedCreatureTest, ReduzeIsBuiltAndDressedBeforeTheMeadowsAreReady) {
    ASSERT_TRUE(Play("main-menu.txt", 60.0));
    const size_t built = Find("[CreatureController] 'Reduze': built from Legs_ElephantDamaged, Body_ElephantDamaged, "
                              "ArmLeft_ElephantDamaged, ArmRight_ElephantDamaged, Head_ElephantDamaged");
    const size_t ready = Find("[GameManager] Level '3. Meadows' ready: IsGame");
    ASSERT_LT(ready, log_.Lines().size());
    EXPECT_LT(built, ready);

    EXPECT_EQ(Serializer::OnLoadString("savedKnownBodyParts"), "ElephantDamaged;Elephant;");
    EXPECT_EQ(Serializer::OnLoadString("savedKnownFabrics"), "Leather27;Simple17;Simple13;");
    for (const char* slot : {"Legs", "ArmLeft", "ArmRight", "Body", "Head"}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(Serializer::OnLoadString(std::string(slot) + "Red"), "Leather27");
        EXPECT_EQ(Serializer::OnLoadString(std::string(slot) + "Green"), "Simple17");
        EXPECT_EQ(Serializer::OnLoadString(std::string(slot) + "Blue"), "Simple13");
    }
    for (const auto& line : log_.Lines())
        EXPECT_TRUE(line.level != engine::LogLevel::Error && line.level != engine::LogLevel::Warning) << line.text;
}

} // namespace
} // namespace brisal::test
