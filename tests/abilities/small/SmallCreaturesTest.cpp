// The sand worm's shows, the monkey's climbs along its branch and the resting moth's twitches.

#include "abilities/small/MonkeyMoveBranch.h"
#include "abilities/small/Moth_Behaviour.h"
#include "abilities/small/Random_SandWorm.h"
#include "tests/abilities/birds/AmbientCreatureFixture.h"

#include "engine/animation/PathAnimator.h"
#include "engine/core/Time.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using engine::Vector3;

// Adds nothing to the shared fixture and only gives the worm and moth tests a suite name. The
// monkey needs a branch and a path, so it has its own fixture.
class SmallCreaturesTest : public AmbientCreatureTest {};

TEST_F(SmallCreaturesTest, TheSandWormShowsAfterTwentyToOneHundredFiftyNineSecondsAndRoarsAtTheEnd) {
    for (uint32_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        // Seeded before the worm exists, so that its very first wait is already drawn from the
        // chosen sequence and a failure can be repeated.
        engine::Random::Global().SetSeed(seed);
        auto roar = Clip("Roar", 1.0);
        engine::GameObject* object = engine::GameObject::Create("SandWorm");
        auto* worm = object->AddComponent<Random_SandWorm>();
        worm->ThisAnimator = TestAnimator(object, {"CaptureReduze"});
        worm->ThisAudioClip = roar;
        Frames(1);
        EXPECT_FLOAT_EQ(worm->ThisAnimator->speed, 0.7f);

        std::vector<float> shows;
        std::vector<float> roars;
        const float start = engine::Time::time();
        // 400 s is enough for two shows even with the longest waits: 159 s, then 7.5 s of show,
        // then 159 s again make 325.5 s.
        for (int frame = 0; frame < 60 * 400; ++frame) {
            Frames(1);
            const float now = engine::Time::time() - start;
            if (Fired(worm->ThisAnimator.Get(), "CaptureReduze"))
                shows.push_back(now);
            // The roar is heard over many frames in a row, so a new one is noted only when more
            // than 2 s have passed since the last. Real roars lie much further apart than that.
            if (Playing(roar) > 0 && (roars.empty() || now - roars.back() > 2.0f))
                roars.push_back(now);
        }
        ASSERT_GE(shows.size(), 2u);
        EXPECT_GE(shows[0], 20.0f) << "never before 20 s";
        EXPECT_LE(shows[0], 159.1f);
        // The last show may still be running when the 400 s are over, so its roar can be missing.
        // The loop therefore checks only shows that have another after them.
        ASSERT_GE(roars.size(), shows.size() - 1);
        for (size_t i = 0; i + 1 < shows.size(); ++i) {
            EXPECT_NEAR(roars[i] - shows[i], 7.5f, 0.05f) << "the roar closes each show";
            EXPECT_GE(shows[i + 1] - roars[i], 19.9f);
            EXPECT_LE(shows[i + 1] - roars[i], 159.1f);
        }
        // Removed at once, so that this worm cannot show or roar during the next seed's run.
        engine::DestroyImmediate(object);
    }
}

class MonkeyTest : public AmbientCreatureTest {
protected:
    // Returns before any frame has run, so a test can still change the path, as the looping one
    // does, before the climber starts.
    MonkeyMoveBranch* Branch() {
        engine::GameObject* branch = engine::GameObject::Create("Branch");
        monkey_ = Child(branch, "Monkey");
        TestAnimator(monkey_, {"ClimbHanging"});
        path_ = branch->AddComponent<engine::PathAnimator>();
        path_->points = {{{0, 3, 0}, 0.0f}, {{4, 3, 0}, 0.0f}};
        path_->target = monkey_->transform();
        path_->speedFactor = 0.0f; // the climb's pace is the bias alone
        auto* climber = branch->AddComponent<MonkeyMoveBranch>();
        climber->Monkey = monkey_;
        climber->MonkeyPath = path_;
        return climber;
    }
    engine::GameObject* monkey_ = nullptr;
    engine::PathAnimator* path_ = nullptr;
};

TEST_F(MonkeyTest, AfterAHiddenPauseTheMonkeyClimbsOneWayAndHidesExactlyAtTheEnd) {
    MonkeyMoveBranch* climber = Branch();
    Frames(1);
    EXPECT_FALSE(monkey_->activeSelf());
    EXPECT_FALSE(path_->isPlaying());

    int towardsOne = 0;
    int towardsZero = 0;
    // Twelve climbs make it very unlikely to see one direction only: with even odds the chance is
    // 2 in 4096. Each pass starts with the monkey hidden and the delay at zero, which the checks
    // at the end of the pass confirm for the next.
    for (int climb = 0; climb < 12; ++climb) {
        const float pause = climber->randomDelay;
        EXPECT_GE(pause, 3.0f);
        EXPECT_LE(pause, 7.0f);
        // Looks 0.1 s on either side of the pause's end. A pause of 5 s is checked at 4.9 s, still
        // hidden, and at 5.1 s, climbing.
        Seconds(pause - 0.1f);
        EXPECT_FALSE(monkey_->activeSelf()) << "hidden through the pause";
        Seconds(0.2f);
        ASSERT_TRUE(climber->newWalk);
        EXPECT_TRUE(monkey_->activeSelf());
        EXPECT_TRUE(monkey_->GetComponent<engine::Animator>()->GetBool("ClimbHanging"));
        // Cleared by hand, so that the next climb has to set it again to pass the same check.
        monkey_->GetComponent<engine::Animator>()->ResetTrigger("ClimbHanging");
        const bool up = climber->walkDirection;
        (up ? towardsOne : towardsZero)++;
        const float bias = path_->velocityBias;
        EXPECT_GE(std::abs(bias), 0.15f);
        EXPECT_LE(std::abs(bias), 0.25f);
        // The sign of the bias is the direction of travel: positive runs towards 1 and negative
        // towards 0. The monkey's yaw must agree, 0 or 180 degrees, or it would climb backwards.
        EXPECT_EQ(bias > 0, up);
        EXPECT_NEAR(engine::QuaternionMath::EulerAngles(monkey_->transform()->localRotation()).y, up ? 0.0f : 180.0f,
                    0.01f);

        // Visible all along the branch, hidden the frame it stands exactly on the end.
        while (path_->normalizedPosition() != (up ? 1.0f : 0.0f)) {
            EXPECT_TRUE(monkey_->activeSelf());
            Frames(1);
        }
        EXPECT_FALSE(monkey_->activeSelf());
        EXPECT_FALSE(climber->newWalk);
        EXPECT_EQ(climber->currentDelay, 0.0f);
    }
    EXPECT_GT(towardsOne, 0);
    EXPECT_GT(towardsZero, 0);
}

TEST_F(MonkeyTest, APathThatNeverStandsOnItsEndKeepsTheMonkeyClimbing) {
    MonkeyMoveBranch* climber = Branch();
    path_->loop = true; // wraps round instead of stopping on an end
    // Longer than the longest pause of 7 s, so the climb has surely begun.
    Seconds(8.0f);
    ASSERT_TRUE(climber->newWalk);
    Seconds(30.0f);
    EXPECT_TRUE(climber->newWalk);
    EXPECT_TRUE(monkey_->activeSelf());
}

TEST_F(SmallCreaturesTest, ARestingMothTwitchesEveryOneToMaxSecondsAndAFlyingOneNever) {
    struct Case {
        const char* what;
        bool flying;
    };
    for (const Case& c : {Case{"resting", false}, Case{"flying", true}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject* object = engine::GameObject::Create("Moth");
        auto* moth = object->AddComponent<Moth_Behaviour>();
        moth->MothAnimator = TestAnimator(object, {"Idle", "Spasm"});
        moth->MaxChangeFreq = 3.0f;
        // Set before the first frame, since that is when a resting moth's `Idle` trigger is
        // expected and a flying one's is not.
        moth->Flying = c.flying;
        Frames(1);
        EXPECT_EQ(Fired(moth->MothAnimator.Get(), "Idle"), !c.flying);
        std::vector<float> at;
        for (int frame = 1; frame <= 60 * 60; ++frame) {
            Frames(1);
            if (Fired(moth->MothAnimator.Get(), "Spasm"))
                at.push_back(static_cast<float>(frame) / 60.0f);
        }
        if (c.flying) {
            EXPECT_TRUE(at.empty());
        } else {
            // 60 s with at most 3 s between twitches gives at least about 20 of them.
            ASSERT_GE(at.size(), 20u);
            for (size_t i = 1; i < at.size(); ++i) {
                // The times are whole frames of about 0.017 s, so the limits allow a little more
                // than one frame below and two above.
                EXPECT_GE(at[i] - at[i - 1], 1.0f - 0.02f);
                EXPECT_LE(at[i] - at[i - 1], 3.0f + 0.04f);
            }
        }
        engine::DestroyImmediate(object);
    }
}

} // namespace
} // namespace brisal::test
