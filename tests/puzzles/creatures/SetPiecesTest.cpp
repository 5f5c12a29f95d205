// The water set pieces: the whale's jump rule (one jump in the air, the bridge rock within 150
// units, saved and down at once at load), the piranhas' first jump at 1 or 2 s and their flight,
// and the vines withdrawing.

#include "core/save/Serializer.h"
#include "puzzles/creatures/Puzzle_Piranhas.h"
#include "puzzles/creatures/Puzzle_VinesWall.h"
#include "puzzles/creatures/Puzzle_Whale.h"
#include "puzzles/pattern/PuzzleSteps.h"
#include "tests/abilities/animals/AnimalFixture.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Plays each set piece by calling its ability handler directly, then runs game time to just before
// and just after the moment a change is due. Objects are placed by hand with test animators, whose
// bools show which animation was asked for. Results are read from public fields, from the
// obstacles that block the way and from captured log lines. The whale's progress also goes through
// the save store, so a whale built later can be started as already solved.
class SetPiecesTest : public AnimalTest {
protected:
    // Runs no frame, so the caller can still write a save before the whale starts. The whale
    // stands at the origin, which makes the rock's z its distance. The splash particle systems are
    // left unset, which the first test expects to be reported.
    Puzzle_Whale* MakeWhale(const engine::Vector3& rock) {
        auto* whale = Place("Whale", {0, 0, 0})->AddComponent<Puzzle_Whale>();
        whale->WhaleAnimator = TestAnimator(Place("WhaleBody", {0, 0, 0}), {"Swim", "Jump"});
        whale->RockForBridge = TestAnimator(Place("BridgeRock", rock), {"Falling"});
        whale->NavMeshObstacle = Place("BridgeGap", rock);
        return whale;
    }
    static int Lines(const engine::LogCapture& log, const char* text) {
        int n = 0;
        // The comparison adds 0 or 1, so a line counts once however often it holds the text.
        for (const auto& line : log.Lines())
            n += line.text.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(SetPiecesTest, TheWhalesJumpNearTheBridgeRockBringsItDownOnceAndItIsDownAtTheNextLoad) {
    engine::LogCapture log;
    Puzzle_Whale* whale = MakeWhale({0, 0, 149});
    Frames(1);
    EXPECT_EQ(Errors(log, {"Whale", "'WaterSplashParticleSystems'"}), 1);
    whale->OnActivateAbility(); // before any noise of Reduze's: nothing to echo, the jump all the same
    whale->OnActivateAbility(); // in the air: no second jump
    EXPECT_TRUE(whale->whaleIsJumping);
    EXPECT_EQ(Lines(log, "jumps at the bridge rock"), 1);
    // The two runs bracket the end of the jump: not complete after 3.4 s, complete after 3.6 s.
    Eng().RunSeconds(3.4);
    EXPECT_FALSE(whale->isComplete);
    Eng().RunSeconds(0.2);
    EXPECT_TRUE(whale->isComplete);
    EXPECT_FALSE(whale->whaleIsJumping);
    EXPECT_TRUE(PuzzleSteps::Load(*whale));
    EXPECT_TRUE(whale->RockForBridge->GetBool("Falling"));
    EXPECT_FALSE(whale->NavMeshObstacle->activeSelf());
    whale->OnActivateAbility(); // solved: it jumps, but the rock is not filmed again
    EXPECT_EQ(Lines(log, "jumps at the bridge rock"), 1);

    Puzzle_Whale* loaded = MakeWhale({0, 0, 10});
    // Saved before the whale's first frame, because the finished state is picked up when it
    // starts.
    Serializer::OnSave(PuzzleSteps::Key(*loaded), true);
    Frames(1);
    EXPECT_TRUE(loaded->puzzleCompleted);
    // The rock still plays its fall at load, but at the load speed.
    EXPECT_EQ(loaded->RockForBridge->speed, Puzzle_Whale::kLoadSpeed);
    EXPECT_FALSE(loaded->NavMeshObstacle->activeSelf());
}

TEST_F(SetPiecesTest, AWhaleFartherThan150UnitsFromTheRockJumpsWithoutABridge) {
    // Exactly 150 already counts as too far, while the 149 of the test above is near enough.
    Puzzle_Whale* whale = MakeWhale({0, 0, 150});
    Frames(1);
    whale->OnActivateAbility();
    // Well past the 3.6 s by which a jump near the rock has completed the puzzle.
    Eng().RunSeconds(4.0);
    EXPECT_FALSE(whale->isComplete);
    EXPECT_TRUE(whale->NavMeshObstacle->activeSelf());
}

TEST_F(SetPiecesTest, ThePiranhasFirstJumpComesAtOneOrTwoSecondsAndAnAbilityMakesThemFlee) {
    engine::GameObject* shoal = Place("Piranhas", {0, 0, 5});
    auto* piranhas = shoal->AddComponent<Puzzle_Piranhas>();
    piranhas->MyAnimator = TestAnimator(shoal, {"Jump0", "Jump1", "Jump2"});
    piranhas->NavMeshObstacle = Place("Water", {0, 0, 5});
    // Any of the three jumps will do, as the test does not fix which one comes first.
    auto jumped = [&] {
        return piranhas->MyAnimator->GetBool("Jump0") || piranhas->MyAnimator->GetBool("Jump1") ||
               piranhas->MyAnimator->GetBool("Jump2");
    };
    Frames(1);
    EXPECT_EQ(shoal->layer(), 2);
    Eng().RunSeconds(0.9);
    EXPECT_FALSE(jumped());
    // Now 2.1 s in all: the first check came before the earliest jump at 1 s, this one comes after
    // the latest at 2 s.
    Eng().RunSeconds(1.2);
    EXPECT_TRUE(jumped());
    piranhas->OnActivateAbility();
    EXPECT_FALSE(piranhas->NavMeshObstacle->activeSelf());
    Eng().RunSeconds(3.1);
    // Looked up by name, because `shoal` must not be used once the object is gone.
    EXPECT_EQ(engine::GameObject::Find("Piranhas"), nullptr);
}

TEST_F(SetPiecesTest, TheVinesWithdrawBeforeRovuzasAbility) {
    auto* wall = Place("VinesWall")->AddComponent<Puzzle_VinesWall>();
    wall->Vines = {TestAnimator(Place("Vine1"), {"Idle", "Leave"}),
                   TestAnimator(Place("Vine2"), {"Idle", "Leave"})};
    wall->NavMeshObstacle = Place("VinesGap");
    Frames(1);
    EXPECT_TRUE(wall->Vines[0]->GetBool("Idle"));
    // The vines need no source object, so null is enough to make them leave.
    wall->OnActivateAbility(nullptr);
    for (const auto& vine : wall->Vines)
        EXPECT_TRUE(vine->GetBool("Leave"));
    EXPECT_FALSE(wall->NavMeshObstacle->activeSelf());
}

} // namespace
} // namespace brisal::test
