// The shipped Meadows idle script, played as the brisal program plays an input script, from the
// README's store (Meadows, Rovuza met): the traced bison's destinations keep coming, every group's
// census (a debug line, seen by the capture though not printed) finds all its agents on the mesh,
// and nothing is logged as an error.

#include "tests/support/ShippedGame.h"


#include <gtest/gtest.h>

#include <string>

namespace brisal::test {
namespace {

class ShippedCrittersTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("meadows-idle"); }
};

TEST_F(ShippedCrittersTest, TheIdleScriptKeepsTheHerdsRoamingOnTheirMesh) {
    ASSERT_FALSE(Play("meadows-idle.txt", 200)) << "the idle script has no quit line: it runs for the whole time";
    EXPECT_GE(log_.Count(engine::LogLevel::Info, "[GeneralCritter_Behaviour] Bison_generic123 destination"), 20);
    // "[<controller class>] <object> on mesh <n>/<total>": every agent on its mesh.
    int lines = 0;
    for (const auto& line : log_.Lines()) {
        const std::string& text = line.text;
        const size_t at = text.find(" on mesh ");
        if (text.empty() || text[0] != '[' || at == std::string::npos)
            continue;
        EXPECT_EQ(line.level, engine::LogLevel::Debug) << text;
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
        EXPECT_GT(log_.Count(engine::LogLevel::Debug, group), 0) << group;
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
