// The shipped knitting script, played the way the brisal program plays an input script, from the
// README's progress store (Meadows, Rovuza met): the Elephant's legs knitted on, the head's red
// channel patched with Simple17, and on leaving only the changed flags and the patched key stored.

#include "core/save/Serializer.h"
#include "tests/support/ShippedGame.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class ShippedKnittingTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("knitting"); }
};

TEST_F(ShippedKnittingTest, TheScriptKnitsTheLegsPatchesTheHeadAndStoresWhatChanged) {
    ASSERT_TRUE(Play("knitting.txt", 200.0));
    ExpectInOrder({
        "[UIManager] Enter KnittingMachine KnittingMachine",
        "built from Legs_Elephant, Body_ElephantDamaged",
        "[KnittingMachineUIController] fabric Simple17 selected",
        "[UIManager] Exit KnittingMachine",
    });

    EXPECT_TRUE(Serializer::OnLoadBool("firstEnter"));
    EXPECT_TRUE(Serializer::OnLoadBool("Elephant_Legs"));
    EXPECT_TRUE(Serializer::OnLoadBool("ElephantDamaged_Body"));
    EXPECT_EQ(Serializer::OnLoadString("HeadRed"), "Simple17");
    EXPECT_EQ(Serializer::OnLoadString("ElephantDamaged_Legs"), "") << "only changed flags are written";
    // Nothing in the shipped data is refused, and no machine wait gives up.
    ExpectNoErrorsOrWarnings();

    // The next start on the same saves wears the knitted legs from the first build.
    StartProgram();
    ASSERT_TRUE(Play("main-menu.txt", 60.0));
    EXPECT_GT(Count("[CreatureController] 'Reduze': built from Legs_Elephant, Body_ElephantDamaged"), 0);
}

} // namespace
} // namespace brisal::test
