// The squirrel row: its beats, Reduze's window around the empty place, the row solved by a noise
// in the window (saved, rewarded) and restarted by one out of it, and a solved row at load.

#include "puzzles/squirrels/Squirrel_Puzzle.h"
#include "abilities/animals/Squirrel_Behaviour.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/abilities/animals/AnimalFixture.h"

#include <gtest/gtest.h>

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
            squirrel->MyAnimator = TestAnimator(body, {"Noise", "Angry", "GetReward", "Return", "Dance"});
            squirrels_.push_back(squirrel);
        }
        row_->Squirrels = {squirrels_[0], squirrels_[1], nullptr, squirrels_[2]};
        spot_ = Marker("EmptySpot", E_ReduzeAbility::Noise, {0, 0, 10});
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
            for (Squirrel_Behaviour* squirrel : squirrels_)
                EXPECT_TRUE(squirrel->MyAnimator->GetBool("GetReward"));
            ForgetNoises();
            RunTo(14.0);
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
        engine::DestroyImmediate(row_->gameObject());
        for (Squirrel_Behaviour* squirrel : squirrels_)
            engine::DestroyImmediate(squirrel->gameObject());
        engine::DestroyImmediate(spot_->gameObject());
        squirrels_.clear();
    }
}

TEST_F(SquirrelPuzzleTest, ARowLoadedSolvedStaysQuietAndIgnoresWrongNoises) {
    MakeRow();
    Serializer::OnSave(UniqueID::GetUniqueString(row_), true);
    Begin();
    EXPECT_TRUE(row_->isComplete);
    spot_->Activate(E_ReduzeAbility::Noise);
    Eng().RunSeconds(6.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Noised(i));
        EXPECT_FALSE(squirrels_[static_cast<size_t>(i)]->MyAnimator->GetBool("Angry"));
    }
    EXPECT_TRUE(spot_->IsReady); // a wrong noise re-arms the spot all the same
}

} // namespace
} // namespace brisal::test
