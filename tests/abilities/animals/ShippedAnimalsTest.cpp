// The shipped Pink Hills animals script, played the way the brisal program plays an input script:
// the squirrels' row solved by a noise in time, both turtles, the mole chain walked in order, the
// owl led with its banana to the monkeys and away; a second run on the same saves starts with the
// owl done.

#include "abilities/animals/OwlFollowBehaviour.h"
#include "core/save/Serializer.h"
#include "core/save/SerializerAPI.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace brisal::test {
namespace {

class ShippedAnimalsTest : public EngineTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(temp_ / "Serializer");
        std::filesystem::create_directories(temp_ / "SerializerSystem");
        std::ofstream(temp_ / "Serializer" / "Profile")
            << "Init%1#\n#FinishedIntroVideo%1#CurrentGameState%4#RovuzaMainObject%1#RovuzaLight%1#\n";
        std::ofstream(temp_ / "SerializerSystem" / "Profile")
            << "Init%1#\n#controlsOptions%1#currentControls%1#\n";
        Restart();
    }
    /// A new engine on the same save folder, as a second run of the program.
    void Restart() {
        engine_.reset();
        SerializerAPI::ShutdownAll();
        engine::Engine::ResetProcessState();
        engine::Platform::SetPersistentDataPath(temp_.Path().string());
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
            WalkableGround();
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
    // The region's ground becomes walkable with the region's navigation; until then the test lays
    // it, so that Reduze can leave his starting place (outside the animals' own ground).
    static void WalkableGround() {
        engine::GameObject* ground = engine::GameObject::Find("Ground");
        if (!ground || ground->GetComponent<engine::NavMeshSource>())
            return;
        ground->SetLayer(8);
        ground->AddComponent<engine::NavMeshSource>();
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

TEST_F(ShippedAnimalsTest, TheScriptSolvesTheAnimalsAndASecondRunStartsWithTheOwlDone) {
    ASSERT_TRUE(Play("pinkhills-animals.txt", 400.0));
    const char* const steps[] = {
        // The first noise starts the row over unless it happens to come in time; either way the
        // second, 6 s later, ends a row solved.
        "[Squirrel_Puzzle] 'SquirrelRow': Reduze's noise came in time",
        "[Squirrel_Puzzle] 'SquirrelRow': solved",
        "[LureTurtleByMakeNoise] 'MotherTurtle': lured",
        "[Puzzle_LobsterRace] 'LobsterRace': path 1 blocked",
        "[LureTurtleByMakeNoise] 'MotherTurtle': returns home",
        "[FlipableTurtle] 'SmallTurtle': turns onto its back",
        "[Puzzle_LobsterRace] 'LobsterRace': path 1 free",
        "[PlayerMovementController] OnTriggerAbility SmallTurtle",
        "[FlipableTurtle] 'SmallTurtle': turns onto its back",
        "[Puzzle_Mole] 'MoleChain': mole 1 of 3 back in its hole",
        "[Puzzle_Mole] 'MoleChain': mole 2 of 3 back in its hole",
        "[Puzzle_Mole] 'MoleChain': mole 3 of 3 back in its hole",
        "[Puzzle_Mole] 'MoleChain': solved",
        "[OwlFollowBehaviour] 'Owl': melody sung back; the owl flies above Reduze",
        "[OwlFollowBehaviour] 'Owl': got the banana",
        "[OwlFollowBehaviour] 'Owl': the monkeys follow the banana",
        "[OwlFollowBehaviour] 'Owl': complete",
    };
    const size_t end = log_.Lines().size();
    size_t at = 0;
    for (const char* step : steps) {
        at = Find(step, at);
        ASSERT_LT(at, end) << "missing, or out of order: " << step;
    }
    EXPECT_LT(Find("[Puzzle_Mole_Advanced] 'PassingMoles': eggnut taken", 0), end);
    for (const auto& line : log_.Lines())
        EXPECT_TRUE(line.level != engine::LogLevel::Error && line.level != engine::LogLevel::Warning)
            << line.text;

    Restart();
    log_.Clear();
    ASSERT_TRUE(Play("pinkhills-animals.txt", 400.0));
    EXPECT_LT(Find("[OwlFollowBehaviour] 'Owl': loaded complete", 0), log_.Lines().size());
    EXPECT_EQ(Find("melody sung back", 0), log_.Lines().size()); // nothing to sing back to
    const auto owl = engine::FindObjectsOfType<OwlFollowBehaviour>();
    ASSERT_EQ(owl.size(), 1u);
    EXPECT_TRUE(owl[0]->isComplete);
    EXPECT_FALSE(owl[0]->NavmeshObstacle->activeSelf());
}

} // namespace
} // namespace brisal::test
