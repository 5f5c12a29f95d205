// The shipped story scripts, played the way the brisal program plays an input script: Meadows from
// a store without Rovuza (twice on the same saves: the second run starts with Rovuza free and the
// tree down, without their shots), and Pink Hills from a store with Rovuza met but dark.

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
#include <vector>

namespace brisal::test {
namespace {

class ShippedStoryTest : public EngineTest {
protected:
    void Store(const std::string& text) {
        engine::Platform::SetPersistentDataPath(temp_.Path().string());
        std::filesystem::create_directories(temp_ / "Serializer");
        std::ofstream(temp_ / "Serializer" / "Profile") << text;
    }
    /// Plays data/scripts/`name` to its quit line on a new engine; false when it never quit.
    bool Play(const std::string& name, double limit) {
        engine::EngineConfig config;
        config.dataPath = "data";
        MakeEngine(config);
        from_ = log_.Lines().size();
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
    /// The lines of the last run holding `needle`.
    int Count(std::string_view needle) const {
        int n = 0;
        const auto lines = log_.Lines();
        for (size_t i = from_; i < lines.size(); ++i)
            n += lines[i].text.find(needle) != std::string::npos;
        return n;
    }
    /// The last run's lines hold these, in this order.
    void ExpectInOrder(const std::vector<std::string>& steps) const {
        const auto lines = log_.Lines();
        size_t at = from_;
        for (const std::string& step : steps) {
            while (at < lines.size() && lines[at].text.find(step) == std::string::npos)
                ++at;
            ASSERT_LT(at, lines.size()) << "missing, or out of order: " << step;
        }
    }
    int ErrorsOfLastRun() const {
        int n = 0;
        const auto lines = log_.Lines();
        for (size_t i = from_; i < lines.size(); ++i)
            n += lines[i].level == engine::LogLevel::Error;
        return n;
    }

    TempFolder temp_;
    size_t from_ = 0;
};

TEST_F(ShippedStoryTest, MeadowsFreesRovuzaAndFellsTheTreeThenASecondRunStartsWithBothDone) {
    Store("Init%1#\n#FinishedIntroVideo%1#CurrentGameState%3#\n");
    ASSERT_TRUE(Play("meadows-story.txt", 300.0));
    ExpectInOrder({"'RovuzaEncounter': freeing Rovuza",
                   "[CameraController] Reduze -> FixedCinematicPositionLerp",
                   "'RovuzaEncounter': Rovuza is free", "'FelledTree': the tree falls",
                   "[CameraController] Reduze -> FixedCinematicPositionFade",
                   "'FelledTree': the tree is down", "cave 'MeadowsCave' found"});
    EXPECT_EQ(ErrorsOfLastRun(), 0);
    EXPECT_TRUE(Serializer::OnLoadBool("RovuzaMainObject"));
    EXPECT_TRUE(Serializer::OnLoadBool("finishedTutorial"));

    ASSERT_TRUE(Play("meadows-story.txt", 300.0));
    EXPECT_EQ(Count("freeing Rovuza"), 0);
    EXPECT_EQ(Count("the tree falls"), 0);
    EXPECT_EQ(Count("FixedCinematicPosition"), 0);
    EXPECT_EQ(Count("cave 'MeadowsCave' found"), 0); // the cave glows again, its reward came once
    EXPECT_EQ(ErrorsOfLastRun(), 0);
}

TEST_F(ShippedStoryTest, PinkHillsRidesTheCogsStampsAndGetsRovuzasLightBack) {
    Store("Init%1#\n#FinishedIntroVideo%1#CurrentGameState%4#RovuzaMainObject%1#finishedTutorial%1#"
          "PlayerLocation%-14+0+-3#PlayerRotation%0+270+0#\n");
    ASSERT_TRUE(Play("pinkhills-story.txt", 200.0));
    ExpectInOrder({"'CogRide': the cogs rise", "'CogRide': the ride is over", "Rovuza's light is back",
                   "'MemoryStamp': the memory machine opens"});
    EXPECT_TRUE(Serializer::OnLoadBool("RovuzaLight"));
    EXPECT_EQ(ErrorsOfLastRun(), 0);
}

} // namespace
} // namespace brisal::test
