// The squirrel puppet's animations and their delays, and the empty spot's judging of Reduze's
// noise: in his moment the row is completed and the marker stays spent; otherwise the row fails
// and the marker is armed again at once.

#include "abilities/animals/Squirrel_Behaviour.h"
#include "puzzles/squirrels/Squirrel_Puzzle.h"
#include "tests/abilities/animals/AnimalFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace brisal::test {
namespace {

class SquirrelTest : public AnimalTest {
protected:
    // Returns before any frame has run; the tests step one frame themselves before they ask the
    // squirrel for anything.
    Squirrel_Behaviour* MakeSquirrel(const engine::Vector3& position) {
        engine::GameObject* body = Place("Squirrel", position);
        auto* squirrel = body->AddComponent<Squirrel_Behaviour>();
        squirrel->MyAnimator =
            TestAnimator(body, {"JumpAway", "JumpOnStone", "Noise", "Angry", "Dance", "GetReward", "Return"});
        // The mark is a child of the body, half a unit above it: a squirrel at (2, 0, 2) shows its
        // noise at (2, 0.5, 2).
        squirrel->SquirrelMakeNoiseLocation =
            Place("NoiseMark", position + engine::Vector3(0, 0.5f, 0), body);
        squirrel->MakeNoiseParticles = EffectTemplate();
        return squirrel;
    }
};

TEST_F(SquirrelTest, EachAnimationStartsWithinItsDelay) {
    struct Case {
        const char* trigger;
        std::function<void(Squirrel_Behaviour*)> start;
        float latest; // seconds; 0 is at once
    };
    const Case cases[] = {
        {"JumpAway", [](Squirrel_Behaviour* s) { s->OnJumpAway(); }, 1.0f},
        {"JumpOnStone", [](Squirrel_Behaviour* s) { s->OnJumpOnStone(); }, 0.5f},
        {"Angry", [](Squirrel_Behaviour* s) { s->OnAngry(); }, 1.0f},
        {"Dance", [](Squirrel_Behaviour* s) { s->OnDance(); }, 3.0f},
        {"Noise", [](Squirrel_Behaviour* s) { s->OnMakeNoise(); }, 0.0f},
        {"GetReward", [](Squirrel_Behaviour* s) { s->OnGetReward(); }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        // Each draw gets a new squirrel, because a trigger left set on a reused animator would let
        // the next check pass at once.
        for (int draw = 0; draw < 5; ++draw) { // the delay is drawn anew each time
            Squirrel_Behaviour* squirrel = MakeSquirrel({2, 0, 2});
            Frames(1);
            c.start(squirrel);
            // Waits just past the longest delay, 3.05 s for Dance, so even the slowest draw has
            // started. This bounds the delay from above only. The cases with 0 are checked with no
            // frame in between.
            if (c.latest > 0.0f)
                Eng().RunSeconds(c.latest + 0.05);
            EXPECT_TRUE(squirrel->MyAnimator->GetBool(c.trigger));
            engine::DestroyImmediate(squirrel->gameObject());
        }
    }
}

TEST_F(SquirrelTest, ARewardReturnsTwoSecondsLaterAndANoiseShowsItsEffectAtTheMark) {
    Squirrel_Behaviour* squirrel = MakeSquirrel({2, 0, 2});
    Frames(1);
    squirrel->OnGetReward();
    // The two checks close in on the 2 s from both sides: not yet at 1.9 s, there by 2.05 s.
    Eng().RunSeconds(1.9);
    EXPECT_FALSE(squirrel->MyAnimator->GetBool("Return"));
    Eng().RunSeconds(0.15);
    EXPECT_TRUE(squirrel->MyAnimator->GetBool("Return"));

    squirrel->OnMakeNoise();
    // An assert rather than an expect, since the next line indexes the first effect.
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0]->transform()->position(), engine::Vector3(2, 0.5f, 2));

    // Without the mark the animation still plays, but no effect is added: the one counted below is
    // left from the first noise.
    squirrel->SquirrelMakeNoiseLocation = nullptr;
    squirrel->OnMakeNoise();
    EXPECT_TRUE(squirrel->MyAnimator->GetBool("Noise"));
    EXPECT_EQ(Effects().size(), 1u);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'SquirrelMakeNoiseLocation' is not set"), 1);
}

TEST_F(SquirrelTest, TheEmptySpotJudgesTheNoiseByReduzesMoment) {
    for (bool inTime : {true, false}) {
        SCOPED_TRACE(inTime ? "in time" : "out of time");
        engine::GameObject* row = Place("Row", {0, 0, 8});
        auto* puzzle = row->AddComponent<Squirrel_Puzzle>();
        puzzle->SetEnabled(false); // the row itself stays still: only the judging is looked at
        Squirrel_Behaviour* squirrel = MakeSquirrel({1, 0, 8});
        // The null entry makes the judging meet an empty place in the row as well.
        puzzle->Squirrels = {squirrel, nullptr};
        ReduzeAbility_Object* marker = Marker("EmptySpot", E_ReduzeAbility::Noise, {2, 0, 8});
        marker->gameObject()->AddComponent<Squirrel_EmptySpot>()->Squirrel_Puzzle_Script = puzzle;
        Frames(1);
        // Set after the first frame, so nothing that runs at start-up can overwrite the value this
        // case needs.
        puzzle->ReduzeMomentForNoise = inTime;

        marker->Activate(E_ReduzeAbility::Noise);
        // No frame has run since Activate, so the verdict must be reached within that call.
        EXPECT_EQ(puzzle->reduzeCompletedSequence, inTime);
        EXPECT_EQ(marker->IsReady, !inTime); // a wrong noise may be tried again at once
        // Angry may start up to 1 s late, so 1.05 s is enough to see it after a wrong noise and to
        // show that it stays away after a right one.
        Eng().RunSeconds(1.05);
        EXPECT_EQ(squirrel->MyAnimator->GetBool("Angry"), !inTime);
        // Now 4.05 s after the noise, the marker is ready in both cases: after a right noise it
        // had to be armed again, after a wrong one it already was.
        Eng().RunSeconds(3.0); // the marker's own time-out
        EXPECT_TRUE(marker->IsReady);
        // The next pass builds the same objects at the same places, so this pass must leave none
        // behind.
        engine::DestroyImmediate(row);
        engine::DestroyImmediate(squirrel->gameObject());
        engine::DestroyImmediate(marker->gameObject());
    }
}

// The noise still reaches the spot, which logs one error for the unset puzzle instead of using it.
TEST_F(SquirrelTest, AnEmptySpotWithoutItsPuzzleReportsItAndJudgesNothing) {
    ReduzeAbility_Object* marker = Marker("EmptySpot", E_ReduzeAbility::Noise, {2, 0, 8});
    marker->gameObject()->AddComponent<Squirrel_EmptySpot>();
    Frames(1);
    marker->Activate(E_ReduzeAbility::Noise);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'Squirrel_Puzzle_Script' is not set"), 1);
}

} // namespace
} // namespace brisal::test
