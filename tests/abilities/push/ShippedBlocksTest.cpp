// The shipped Meadows blocks script, played the way the brisal program plays an input script, and a
// second start on the same save folder: the pushes, the rock, the wool and the chain as the log
// tells them, and the two-position block back where it was pushed.

#include "abilities/push/PushableBlock_Component.h"
#include "core/save/SerializerAPI.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/animation/Animator.h"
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

class ShippedBlocksTest : public EngineTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(temp_ / "Serializer");
        std::ofstream(temp_ / "Serializer" / "Profile")
            << "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#RovuzaMainObject%1#RovuzaLight%1#\n";
        Start();
    }
    /// A fresh program on the save folder.
    void Start() {
        engine::Platform::SetPersistentDataPath(temp_.Path().string());
        engine::EngineConfig config;
        config.dataPath = "data";
        MakeEngine(config);
    }
    /// Plays `script` to its quit line (or `limit` seconds); false when it never quit.
    bool Play(const std::string& script, double limit) {
        engine::InputScript input = engine::InputScript::Load(script);
        auto first = engine::SceneManager::LoadSceneAsync(0);
        if (!first)
            return false;
        first->immediate = true;
        engine::InputModule& module = engine::InputModule::Current();
        while (Eng().Clock().unscaledTime < limit) {
            for (const engine::InputEvent& e :
                 input.TakeDue(Eng().Clock().frameCount + 1, Eng().Clock().unscaledTime)) {
                if (e.device == "quit")
                    return true;
                module.Queue(e);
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

TEST_F(ShippedBlocksTest, TheScriptPushesEachBlockDropsTheRockAndConnectsTheChainAndTheBlockStaysPushed) {
    ASSERT_TRUE(Play(DataFolder() + "/scripts/meadows-blocks.txt", 300.0));

    const char* const steps[] = {
        "[PushableBlock_Component] 'Block2': at position 1",
        "[PushableBlock3Time_Component] 'Block3': 1",
        "[PushableBlock3Time_Component] 'Block3': 0",
        "[PushableBlock3Time_Component] 'Block3': 1",
        "[PushableBlock3Time_Component] 'Block3': 2",
        "[MoveObject_Push] 'East': 'GridCrate' rests at (-17.0, -18.0)",
        "[Puzzle_ConnectionPart] 'ConnectionPart': symbol 1 turns",
        "[SpiderFighting] 'SpiderStand': spider get rock in the face",
        "[BallOfWoolDrop] 'WoolTree': a ball of WoolBlue rolls",
        "[AphidWoolTransport] 'Aphid': WoolTree queued (1 waiting)",
        "[BallOfWoolDrop] 'WoolTree': the ball of WoolBlue has landed",
        "[Puzzle_PowerConnect] 'PowerChain': the power is connected",
    };
    const size_t end = log_.Lines().size();
    size_t at = 0;
    for (const char* step : steps) {
        at = Find(step, at);
        ASSERT_LT(at, end) << "missing, or out of order: " << step;
    }
    engine::GameObject* crate = engine::GameObject::Find("GridCrate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->transform()->position().x, -17.0f); // one step west
    for (const auto& line : log_.Lines())
        EXPECT_TRUE(line.level != engine::LogLevel::Error && line.level != engine::LogLevel::Warning)
            << line.text;

    // The stores write what they hold as the program ends; the next start reads them.
    SerializerAPI::ShutdownAll();
    log_.Clear();
    Start();
    const std::string again = (temp_ / "again.txt").string();
    std::ofstream(again)
        << "3s key down Space\n3.2s key up Space\n5s key down Return\n5.1s key up Return\n25s quit\n";
    ASSERT_TRUE(Play(again, 60.0));
    EXPECT_TRUE(log_.Contains("[PushableBlock_Component] 'Block2': at position 1"));
    EXPECT_FALSE(log_.Contains("'Block2': at position 0"));
    auto* block = engine::GameObject::Find("Block2")->GetComponent<PushableBlock_Component>();
    EXPECT_EQ(block->MyAnimator->GetInteger("Push"), 1);
    EXPECT_EQ(block->MyAnimator->speed, 1.0f);
    // The rescue and the chain stay done: the stand is gone, the chain loads connected.
    EXPECT_EQ(engine::GameObject::Find("SpiderStand"), nullptr);
    EXPECT_TRUE(log_.Contains("[Puzzle_PowerConnect] 'PowerChain': the power is connected"));
}

} // namespace
} // namespace brisal::test
