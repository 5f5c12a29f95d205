// The shipped Pink Hills animals script, played the way the brisal program plays an input script:
// the squirrels' row solved by a noise in time, both turtles, the mole chain walked in order, the
// owl led with its banana to the monkeys and away; a second run on the same saves starts with the
// owl done.

#include "abilities/animals/OwlFollowBehaviour.h"
#include "core/save/Serializer.h"
#include "tests/support/ShippedGame.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshSource.h"

#include <gtest/gtest.h>

#include <string>

namespace brisal::test {
namespace {

class ShippedAnimalsTest : public ShippedGameTest {
protected:
    void SetUp() override { StartFromFlow("pinkhills-animals"); }

    /// Plays data/scripts/`name` to its quit line (or `limit` seconds); false when it never quit.
    bool PlayOnWalkableGround(const std::string& name, double limit) {
        return StartScript(name) && PlayUntil(limit, WalkableGround);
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
};

TEST_F(ShippedAnimalsTest, TheScriptSolvesTheAnimalsAndASecondRunStartsWithTheOwlDone) {
    ASSERT_TRUE(PlayOnWalkableGround("pinkhills-animals.txt", 400.0));
    const std::vector<std::string> steps = {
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
    ExpectInOrder(steps);
    EXPECT_GT(Count("[Puzzle_Mole_Advanced] 'PassingMoles': eggnut taken"), 0);
    ExpectNoErrorsOrWarnings();

    StartProgram();
    ASSERT_TRUE(PlayOnWalkableGround("pinkhills-animals.txt", 400.0));
    EXPECT_GT(Count("[OwlFollowBehaviour] 'Owl': loaded complete"), 0);
    EXPECT_EQ(Count("melody sung back"), 0); // nothing to sing back to
    const auto owl = engine::FindObjectsOfType<OwlFollowBehaviour>();
    ASSERT_EQ(owl.size(), 1u);
    EXPECT_TRUE(owl[0]->isComplete);
    EXPECT_FALSE(owl[0]->NavmeshObstacle->activeSelf());
}

} // namespace
} // namespace brisal::test
