// The squirrel row: its beats, Reduze's window around the empty place (also when it is last), the
// row solved by a noise in the window (saved, the dance, the eggnut handed over, thrown and its scan
// spot) and restarted by one out of it, the jump-away from an uncamouflaged Reduze, a solved row at
// load, and empty places that can never be filled.

#include "puzzles/squirrels/Squirrel_Puzzle.h"
#include "abilities/animals/Squirrel_Behaviour.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/abilities/animals/AnimalFixture.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisal::test {
namespace {

// Three squirrels and the empty place third: beats at 2 s (A), 4 s (B), 6 s (empty), 8 s (C) after
// the first frame, the row judged at 10 s. Reduze's window: from 4.5 s to 8 s.
class SquirrelPuzzleTest : public AnimalTest {
protected:
    void MakeRow() {
        row_ = Place("SquirrelRow", {0, 0, 10})->AddComponent<Squirrel_Puzzle>();
        row_->SquirrelNoise = Clip("Chatter");
        row_->SquirrelComplain = Clip("Complain");
        for (const char* name : {"A", "B", "C"}) {
            engine::GameObject* body = Place(name, {0, 0, 10});
            auto* squirrel = body->AddComponent<Squirrel_Behaviour>();
            squirrel->MyAnimator = TestAnimator(
                body, {"Noise", "Angry", "GetReward", "Return", "Dance", "JumpAway", "JumpOnStone"});
            squirrels_.push_back(squirrel);
        }
        row_->Squirrels = {squirrels_[0], squirrels_[1], nullptr, squirrels_[2]};
        row_->missingsquirrelnumber = 2;
        row_->EggnutAnimation = TestAnimator(Place("Eggnut", {0, 0, 12}), {"ThrowFar"});
        row_->EggnutFar = Clip("EggnutFar");
        row_->ScanSpot = Place("EggnutScanSpot", {0, 0, 14});
        // The empty place lies below the row, as in the hills, so that the row's disarm reaches it.
        spot_ = Marker("EmptySpot", E_ReduzeAbility::Noise, {0, 0, 10});
        spot_->transform()->SetParent(row_->transform());
        spot_->gameObject()->AddComponent<Squirrel_EmptySpot>()->Squirrel_Puzzle_Script = row_;
    }
    bool Noised(int squirrel) const {
        return squirrels_[static_cast<size_t>(squirrel)]->MyAnimator->GetBool("Noise");
    }
    void ForgetNoises() {
        for (Squirrel_Behaviour* squirrel : squirrels_)
            squirrel->MyAnimator->ResetTrigger("Noise");
    }
    /// Runs until `seconds` after the first frame.
    void RunTo(double seconds) { Eng().RunSeconds(seconds - (Eng().Clock().time - start_)); }
    void Begin() {
        Frames(1);
        start_ = Eng().Clock().time;
    }

    Squirrel_Puzzle* row_ = nullptr;
    std::vector<Squirrel_Behaviour*> squirrels_;
    ReduzeAbility_Object* spot_ = nullptr;
    double start_ = 0;
};

TEST_F(SquirrelPuzzleTest, TheRowBeatsEveryTwoSecondsAndOpensReduzesWindowAroundTheEmptyPlace) {
    MakeRow();
    Begin();
    const struct {
        double at;
        bool a, b, c, window;
    } timeline[] = {{1.9, false, false, false, false}, {2.1, true, false, false, false},
                    {4.1, true, true, false, false},   {4.6, true, true, false, true},
                    {7.9, true, true, false, true},    {8.1, true, true, true, false}};
    for (const auto& step : timeline) {
        SCOPED_TRACE(step.at);
        RunTo(step.at);
        EXPECT_EQ(Noised(0), step.a);
        EXPECT_EQ(Noised(1), step.b);
        EXPECT_EQ(Noised(2), step.c);
        EXPECT_EQ(row_->ReduzeMomentForNoise, step.window);
    }
    EXPECT_EQ(Sounding("Chatter"), 3); // one per squirrel, none at the empty place

    // Nobody filled the place: the row starts over 2 s after it was judged.
    ForgetNoises();
    RunTo(11.9);
    EXPECT_FALSE(Noised(0));
    RunTo(12.1);
    EXPECT_TRUE(Noised(0));
    EXPECT_FALSE(row_->isComplete);
}

TEST_F(SquirrelPuzzleTest, ANoiseInTheWindowSolvesTheRowAtItsEndAndOneOutOfItStartsTheRowOver) {
    const struct {
        double at;
        bool solves;
    } cases[] = {{4.3, false}, {4.7, true}, {7.9, true}, {8.1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        MakeRow();
        Begin();
        RunTo(c.at);
        spot_->Activate(E_ReduzeAbility::Noise);
        if (c.solves) {
            RunTo(9.9);
            EXPECT_FALSE(row_->isComplete); // judged at the end of the row
            RunTo(10.1);
            EXPECT_TRUE(row_->isComplete);
            EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(row_)));
            EXPECT_FALSE(row_->ScanSpot->activeSelf());
            ForgetNoises();
            RunTo(13.9);
            for (Squirrel_Behaviour* squirrel : squirrels_)
                EXPECT_TRUE(squirrel->MyAnimator->GetBool("Dance")); // within 3 s, each in its own time
            EXPECT_FALSE(squirrels_[1]->MyAnimator->GetBool("GetReward"));
            RunTo(14.1); // 4 s on, the second squirrel alone hands the eggnut over
            EXPECT_TRUE(squirrels_[1]->MyAnimator->GetBool("GetReward"));
            EXPECT_FALSE(squirrels_[0]->MyAnimator->GetBool("GetReward"));
            EXPECT_FALSE(squirrels_[2]->MyAnimator->GetBool("GetReward"));
            RunTo(16.1);
            EXPECT_TRUE(row_->EggnutAnimation->GetBool("ThrowFar"));
            EXPECT_FALSE(row_->ScanSpot->activeSelf());
            RunTo(17.1);
            EXPECT_TRUE(row_->ScanSpot->activeSelf());
            EXPECT_FALSE(Noised(0)); // a solved row stays quiet
        } else {
            EXPECT_EQ(Sounding("Complain"), 1);
            ForgetNoises();
            Eng().RunSeconds(1.05);
            for (Squirrel_Behaviour* squirrel : squirrels_)
                EXPECT_TRUE(squirrel->MyAnimator->GetBool("Angry"));
            EXPECT_FALSE(Noised(0));
            Eng().RunSeconds(1.0); // 2 s after the noise, the first squirrel again
            EXPECT_TRUE(Noised(0));
            EXPECT_FALSE(Noised(1));
            RunTo(12.0);
            EXPECT_FALSE(row_->isComplete);
        }
        // The next case's row stands in the same place: its key is this one's.
        Serializer::DeleteKey(UniqueID::GetUniqueString(row_));
        engine::DestroyImmediate(row_->gameObject()); // the empty place with it
        for (Squirrel_Behaviour* squirrel : squirrels_)
            engine::DestroyImmediate(squirrel->gameObject());
        squirrels_.clear();
    }
}

TEST_F(SquirrelPuzzleTest, ARowLoadedSolvedDancesThrowsTheEggnutAgainAndIgnoresWrongNoises) {
    MakeRow();
    Serializer::OnSave(UniqueID::GetUniqueString(row_), true);
    Begin();
    EXPECT_TRUE(row_->isComplete);
    spot_->Activate(E_ReduzeAbility::Noise);
    RunTo(1.1);
    EXPECT_TRUE(row_->EggnutAnimation->GetBool("ThrowFar"));
    EXPECT_TRUE(row_->ScanSpot->activeSelf());
    RunTo(2.1);
    EXPECT_EQ(Sounding("EggnutFar"), 0);
    RunTo(2.3); // 1.2 s after the throw
    EXPECT_EQ(Sounding("EggnutFar"), 1);
    Eng().RunSeconds(6.0);
    for (Squirrel_Behaviour* squirrel : squirrels_)
        EXPECT_TRUE(squirrel->MyAnimator->GetBool("Dance"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Noised(i));
        EXPECT_FALSE(squirrels_[static_cast<size_t>(i)]->MyAnimator->GetBool("Angry"));
    }
    EXPECT_TRUE(spot_->IsReady); // a wrong noise re-arms the spot all the same
}

// The empty place last: the window, opened before its beat, stays open through the judging until
// the first beat of the next row.
TEST_F(SquirrelPuzzleTest, AnEmptyPlaceLastKeepsTheWindowOpenUntilTheNextRowBegins) {
    MakeRow();
    row_->Squirrels = {squirrels_[0], squirrels_[1], squirrels_[2], nullptr};
    row_->missingsquirrelnumber = 3;
    Begin();
    // Beats at 2, 4, 6 s; the empty place at 8 s; judged at 10 s; the next row's first beat at 12 s.
    const struct {
        double at;
        bool window;
    } timeline[] = {{6.4, false}, {6.6, true}, {10.1, true}, {11.9, true}, {12.1, false}};
    for (const auto& step : timeline) {
        SCOPED_TRACE(step.at);
        RunTo(step.at);
        EXPECT_EQ(row_->ReduzeMomentForNoise, step.window);
    }
    EXPECT_FALSE(row_->isComplete);
}

TEST_F(SquirrelPuzzleTest, AnUncamouflagedReduzeNearbyMakesTheRowJumpAwayUntilHeLeaves) {
    MakeRow();
    Begin();
    RunTo(3.0);
    row_->gameObject()->SendMessage("TriggerEnter"); // no camouflage badge: never camouflaged
    EXPECT_TRUE(row_->JumpedAway);
    EXPECT_FALSE(spot_->IsReady);
    ForgetNoises();
    RunTo(9.0);
    for (Squirrel_Behaviour* squirrel : squirrels_)
        EXPECT_TRUE(squirrel->MyAnimator->GetBool("JumpAway"));
    EXPECT_FALSE(Noised(0));
    EXPECT_FALSE(Noised(1)); // the row halted at its next beat
    row_->gameObject()->SendMessage("TriggerExit");
    EXPECT_FALSE(row_->JumpedAway);
    EXPECT_TRUE(spot_->IsReady);
    RunTo(11.1);
    EXPECT_TRUE(Noised(0)); // a new row 2 s after he left
}

TEST_F(SquirrelPuzzleTest, EmptyPlacesThatCanNeverBeFilledAreReportedAndNeverOpenTheWindow) {
    for (int place : {0, 4}) {
        SCOPED_TRACE(place);
        MakeRow();
        row_->missingsquirrelnumber = place;
        row_->squirrelThatGivesRewardNumber = 7;
        engine::LogCapture log;
        Begin();
        EXPECT_EQ(Errors(log, {"SquirrelRow", "'missingsquirrelnumber'"}), 1);
        EXPECT_EQ(Errors(log, {"SquirrelRow", "'squirrelThatGivesRewardNumber'", "7"}), 1);
        RunTo(12.0);
        EXPECT_FALSE(row_->ReduzeMomentForNoise);
        engine::DestroyImmediate(row_->gameObject()); // the empty place with it
        for (Squirrel_Behaviour* squirrel : squirrels_)
            engine::DestroyImmediate(squirrel->gameObject());
        squirrels_.clear();
    }
}

} // namespace
} // namespace brisal::test
