// The camouflage guards: the jaguar's order of targets in a frame and its 4 s between attacks, its
// freed way at load; the snakes' three outcomes, one found snake for two camouflaged meetings, and
// a fabric the catalogue lacks.

#include "characters/hud/CamouflageUIController.h"
#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "puzzles/guards/Puzzle_Jaguar.h"
#include "puzzles/guards/Puzzle_Snake.h"
#include "puzzles/pattern/PuzzleSteps.h"
#include "tests/abilities/animals/AnimalFixture.h"
#include "tests/support/LogLines.h"

#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Drives the guard puzzles by calling TriggerEnter directly and stepping frames, then reads
// animator triggers, log lines, saves and obstacles. Camouflaged sets the HUD state the guards
// consult when they meet Reduze, and it can be changed between meetings within one test. The
// jaguar and snake fixtures each build their own guard on top of that. The jaguar decides over
// time, from distances and a timer, so its tests place the characters and set the timer before
// running frames, while the snake answers within the call itself.
class GuardsTest : public AnimalTest {
protected:
    /// A HUD whose badge says Reduze is camouflaged in `fabric` (or not at all with "").
    void Camouflaged(const std::string& fabric) {
        // Set up on first use and kept for later calls in the same test; an existing UIManager is
        // reused rather than joined by a second one.
        if (!ui_) {
            ui_ = UIManager::Instance ? UIManager::Instance.Get() : Place("UI")->AddComponent<UIManager>();
            ui_->CamouflageUIController = Place("Badge")->AddComponent<CamouflageUIController>();
        }
        ui_->CamouflageUIController->isCamouflaged = !fabric.empty();
        ui_->CamouflageUIController->realFabricName = fabric;
    }
    UIManager* ui_ = nullptr;
};

// Holds a jaguar whose area component sits on one object while its agent and animator sit on
// another, so moving the body does not move the area.
class JaguarTest : public GuardsTest {
protected:
    void MakeJaguar() {
        Ground();
        engine::GameObject* body = Place("Jaguar", {0, 0, 0});
        jaguar_ = Place("JaguarArea")->AddComponent<Puzzle_Jaguar>();
        jaguar_->FabricNeeded = E_AllFabrics::Leather3;
        jaguar_->JaguarNavMesh = body->AddComponent<engine::NavMeshAgent>();
        jaguar_->JaguarAnimations = TestAnimator(body, {"Attack", "WalkMode:Int"});
        jaguar_->RestLocation = Place("Rest", {0, 0, -5});
        // The giant monkey and Reduze both start at (20, 0, 20), about 28 units from the jaguar at
        // the origin, so a test has to bring a target near before it counts.
        engine::GameObject* giant = Place("GiantMonkey", {20, 0, 20});
        jaguar_->GiantMonkey = giant->AddComponent<engine::NavMeshAgent>();
        jaguar_->GiantMonkeyAnimations = TestAnimator(giant, {"Idle", "Jump"});
        jaguar_->GiantMonkeyFleePoint = Place("GiantFlee", {25, 0, 25});
        jaguar_->NavmeshObstacle = Place("Obstacle", {20, 0, 18});
        engine::GameObject* walker = Place("Walker", {-20, 0, -20});
        // This list and the animators on the next line are paired by index and must stay equally
        // long.
        jaguar_->MonkeyWalking = {walker->AddComponent<engine::NavMeshAgent>()};
        jaguar_->MonkeyWalkingAnimations = {TestAnimator(walker, {"Walk", "Jump"})};
        jaguar_->MonkeyWalkStartPoint = Place("WalkStart", {-20, 0, -20});
        jaguar_->MonkeyWalkEndPoint = Place("WalkEnd", {-20, 0, 20});
        jaguar_->MonkeyWalksFleePoint = Place("WalkFlee", {-25, 0, 0});
        jaguar_->ReduzeGoToLocationScared = Place("Scared", {10, 0, -10});
        PutReduze({20, 0, 20});
    }
    bool Attacked() const { return jaguar_->JaguarAnimations->GetBool("Attack"); }
    Puzzle_Jaguar* jaguar_ = nullptr;
};

TEST_F(JaguarTest, AttacksNoSoonerThanFourSecondsAfterTheLastAndAnUncamouflagedReduzeRunsOff) {
    MakeJaguar();
    engine::LogCapture log;
    Frames(1);
    PutReduze({6, 0, 0});
    jaguar_->TriggerEnter();
    // The next frame adds 1/60 s and brings the timer to 3.9 s, just short of the 4 s limit. The
    // 0.15 s that follow take it to about 4.05 s, and the attack comes.
    jaguar_->currentScareTimeout = 3.9f - 1.0f / 60.0f;
    Frames(1);
    EXPECT_FALSE(Attacked()); // 3.9 s: not yet
    Eng().RunSeconds(0.15);
    EXPECT_TRUE(Attacked());
    EXPECT_EQ(jaguar_->JaguarNavMesh->speed, 0.0f);
    int runs = 0;
    // Counting the lines shows that the attack happened once; the trigger alone would look the
    // same after two.
    for (const auto& line : log.Lines())
        runs += line.text.find("attacks Reduze; he runs") != std::string::npos;
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(jaguar_->moving);
    EXPECT_FALSE(jaguar_->isComplete);

    // Camouflaged, the jaguar follows him instead.
    Camouflaged("Leather3");
    // Clears the first attack, so that a set trigger further down can only mean a new one.
    jaguar_->JaguarAnimations->ResetTrigger("Attack");
    // Reduze ran off when attacked, so he is put back within reach.
    PutReduze({6, 0, 0});
    // Longer than the 4 s between attacks: an uncamouflaged Reduze would have been attacked again
    // by now.
    Eng().RunSeconds(5.0);
    EXPECT_FALSE(Attacked());
    EXPECT_TRUE(jaguar_->moving);
    EXPECT_EQ(jaguar_->targetToFollow.Get(), PuzzleSteps::ReduzeRoot());
}

TEST_F(JaguarTest, TheGiantMonkeyNearComesBeforeReduzeAndFreesTheWaySavedAndAgainAtLoad) {
    MakeJaguar();
    Frames(1);
    jaguar_->GiantMonkey->transform()->SetPosition({3, 0, 0});
    // Reduze is about 2.8 units away and the monkey 3, and the timer set below is past 4 s. Reduze
    // is thus the nearer target and due for an attack, so only the order of targets can spare him.
    PutReduze({2, 0, 2}); // near too, uncamouflaged: ignored this frame
    jaguar_->TriggerEnter();
    jaguar_->currentScareTimeout = 5.0f;
    engine::LogCapture log;
    Frames(1);
    EXPECT_TRUE(jaguar_->isComplete);
    EXPECT_EQ(Errors(log, {}), 0);
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find("attacks Reduze"), std::string::npos);
    EXPECT_TRUE(PuzzleSteps::Load(*jaguar_));
    EXPECT_FALSE(jaguar_->NavmeshObstacle->activeSelf());
    // The monkey needs time to flee before its object is switched off, whereas the obstacle was
    // already gone after the first frame.
    Eng().RunSeconds(8.1);
    EXPECT_FALSE(jaguar_->GiantMonkey->gameObject()->activeSelf());

    // The next load: the monkey flees once more, the way free from the first frame.
    auto* again = Place("JaguarArea2")->AddComponent<Puzzle_Jaguar>();
    // The key is taken from the new component and saved before its first frame, which is when the
    // solved state is read.
    Serializer::OnSave(PuzzleSteps::Key(*again), true);
    again->NavmeshObstacle = Place("Obstacle2");
    again->MonkeyWalking = jaguar_->MonkeyWalking;
    again->MonkeyWalkingAnimations = jaguar_->MonkeyWalkingAnimations;
    again->JaguarNavMesh = jaguar_->JaguarNavMesh;
    Frames(1);
    EXPECT_TRUE(again->isComplete);
    EXPECT_FALSE(again->NavmeshObstacle->activeSelf());
}

TEST_F(JaguarTest, AnEmptyOrShortWalkingListIsReportedAndNoMonkeyWalks) {
    MakeJaguar();
    // Adds a second monkey without an animator, which gives the mismatch of 1 for 2 expected in
    // the error.
    jaguar_->MonkeyWalking.push_back(Place("Walker2")->AddComponent<engine::NavMeshAgent>());
    engine::LogCapture log;
    jaguar_->TriggerEnter();
    Frames(1);
    EXPECT_EQ(Errors(log, {"JaguarArea", "'MonkeyWalkingAnimations'", "holds 1 for 2"}), 1);
    Eng().RunSeconds(25); // two monkey turns at most: the second monkey is never sent
    EXPECT_FALSE(jaguar_->MonkeyWalking[1]->hasPath());

    // Both lists are emptied with no frame in between, so the puzzle never runs with one of them
    // cleared and the other not.
    jaguar_->MonkeyWalking.clear();
    jaguar_->MonkeyWalkingAnimations.clear();
    Eng().RunSeconds(12); // and none read past an empty list
}

// Keeps the puzzle and its animator on the same object, with the obstacle that bars the way beside
// it.
class SnakeTest : public GuardsTest {
protected:
    void MakeSnake() {
        engine::GameObject* body = Place("Snake", {0, 0, 5});
        snake_ = body->AddComponent<Puzzle_Snake>();
        snake_->FabricNeeded = E_AllFabrics::Leather3;
        snake_->MyAnimator = TestAnimator(body, {"Correct", "Wrong"});
        snake_->NavMeshObstacle = Place("SnakeObstacle", {0, 0, 6});
    }
    Puzzle_Snake* snake_ = nullptr;
};

TEST_F(SnakeTest, OnlyACamouflagedReduzePassesOnceAndTheOthersHearWhyNot) {
    MakeSnake();
    engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(snake_->gameObject()->layer(), 2);
    // The missing catalogue entry is reported but does not stop the guard: the meetings below
    // still tell Leather3 from Leather4.
    EXPECT_EQ(Errors(log, {"Snake", "'FabricNeeded'", "Leather3"}), 1); // the test has no catalogue

    // The wrong fabric plays the refusal and leaves both the obstacle and the puzzle's state as
    // they were, so a later meeting can still succeed.
    Camouflaged("Leather4"); // camouflaged, but in another fabric
    snake_->TriggerEnter();
    EXPECT_TRUE(snake_->MyAnimator->GetBool("Wrong"));
    EXPECT_TRUE(snake_->NavMeshObstacle->activeSelf());
    EXPECT_FALSE(snake_->isComplete);

    Camouflaged("Leather3");
    snake_->TriggerEnter();
    snake_->TriggerEnter(); // a second meeting does nothing
    EXPECT_TRUE(snake_->MyAnimator->GetBool("Correct"));
    EXPECT_FALSE(snake_->NavMeshObstacle->activeSelf());
    EXPECT_TRUE(PuzzleSteps::Load(*snake_));
    // The Correct trigger reads the same whether it was set once or twice, so the log line is
    // counted to show that the second meeting did nothing.
    int passed = 0;
    for (const auto& line : log.Lines())
        passed += line.text.find("lets him pass") != std::string::npos;
    EXPECT_EQ(passed, 1);
}

} // namespace
} // namespace brisal::test
