// The apple boar: its timeline from the ability (shot and wake-up, sniff at 2 s, the apple at 4 s,
// the run at 6 s, eating under the second shot once it stands, the eating sound 4.5 s later and the
// walk back 3 s after that, asleep and re-armed where it stops), an ability while it is awake
// ignored, and the whole run again afterwards.

#include "puzzles/herds/Apple_Puzzle.h"
#include "abilities/markers/ReduzeAbility_Object.h"
#include "tests/puzzles/PuzzleCameraFixture.h"

#include "engine/animation/PathAnimator.h"
#include "engine/math/QuaternionMath.h"
#include "engine/navigation/NavMeshAgent.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class AppleTest : public PuzzleCameraTest {
protected:
    void MakeBoar() {
        Ground();
        PutReduze({20, 0, -20});
        engine::GameObject* puzzle = Place("AppleBoar", {2, 0.5f, 0});
        apple_ = puzzle->AddComponent<Apple_Puzzle>();
        marker_ = puzzle->AddComponent<ReduzeAbility_Object>();
        marker_->AbilityNeeded = E_ReduzeAbility::Stamp;
        marker_->AutoReset = false;
        engine::GameObject* boar = Place("Boar", {0, 0, 0});
        apple_->BoarAnimator = TestAnimator(boar, {"WakeUp", "Apple", "Run", "Eat", "Destination", "Walk", "Sleep"});
        apple_->thisNavMeshAgent = boar->AddComponent<engine::NavMeshAgent>();
        engine::GameObject* fruit = Place("Apple", {10, 0.3f, 4});
        auto* fall = fruit->AddComponent<engine::PathAnimator>();
        fall->points = {{{10, 3, 4}, 0}, {{10, 0.3f, 4}, 1}};
        apple_->AppleMove = fall;
        apple_->Apple = fruit;
        apple_->BoarGoToLocation = Place("EatSpot", {10, 0, 0});
        apple_->BoarReturnLocation = Place("SleepSpot", {0, 0, 0});
        apple_->CameraStartLocation = Place("WakeShot", {0, 4, -6});
        apple_->CameraEndLocation = Place("EatShot", {10, 4, -6});
        // Short clips: a sound's copy is gone again before the next step could play it twice.
        apple_->BoarSniff = engine::AudioClip::Create("Sniff", 1.0);
        apple_->BoarEat = engine::AudioClip::Create("Munch", 1.0);
        Frames(1);
    }
    engine::Animator* Boar() const { return apple_->BoarAnimator.Get(); }
    /// Runs frames until `trigger` is set; the time it was set at, or -1.
    double WaitFor(const char* trigger, float seconds) {
        const double until = engine::Time::time() + seconds;
        while (engine::Time::time() < until) {
            if (Boar()->GetBool(trigger))
                return engine::Time::time();
            Frames(1);
        }
        return -1;
    }
    Apple_Puzzle* apple_ = nullptr;
    ReduzeAbility_Object* marker_ = nullptr;
};

TEST_F(AppleTest, TheBoarWakesRunsEatsAndSleepsAgainOnItsTimelineAndCanBeWokenAgain) {
    MakeBoar();
    for (int run = 0; run < 2; ++run) {
        for (const char* trigger : {"WakeUp", "Apple", "Run", "Eat", "Destination", "Walk", "Sleep"})
            Boar()->ResetTrigger(trigger);
        ASSERT_TRUE(marker_->IsReady) << run;
        const float t0 = engine::Time::time();
        marker_->Activate(E_ReduzeAbility::Stamp);
        EXPECT_TRUE(Boar()->GetBool("WakeUp")) << run;
        Frames(2);
        EXPECT_EQ(Viewpoint(), "WakeShot") << run;
        EXPECT_TRUE(apple_->AppleMove->isPlaying()) << run;
        Until(t0, 1.9f);
        EXPECT_EQ(Sounding("Sniff"), 0) << run;
        Until(t0, 2.1f);
        EXPECT_EQ(Sounding("Sniff"), 1) << run;
        // Woken again while awake: nothing starts twice.
        Boar()->ResetTrigger("WakeUp");
        apple_->OnActivateAbility();
        EXPECT_FALSE(Boar()->GetBool("WakeUp")) << run;
        Until(t0, 3.9f);
        EXPECT_FALSE(Boar()->GetBool("Apple")) << run;
        Until(t0, 4.1f);
        EXPECT_TRUE(Boar()->GetBool("Apple")) << run;
        EXPECT_EQ(Sounding("Sniff"), 0) << run; // no second sniff
        Until(t0, 5.9f);
        EXPECT_FALSE(Boar()->GetBool("Run")) << run;
        Until(t0, 6.1f);
        EXPECT_TRUE(Boar()->GetBool("Run")) << run;
        Frames(2);
        EXPECT_EQ(Viewpoint(), "") << run;

        const double ate = WaitFor("Eat", 15);
        ASSERT_GT(ate, 0) << run;
        EXPECT_TRUE(Boar()->GetBool("Destination")) << run;
        engine::Transform* boar = Boar()->transform();
        EXPECT_LT(glm::distance(boar->position(), engine::Vector3(10, 0, 0)), 0.6f) << run;
        const engine::Vector3 facing = boar->rotation() * engine::Vector3(0, 0, 1);
        EXPECT_GT(facing.z, 0.9f) << run; // towards the apple
        Frames(2);
        EXPECT_EQ(Viewpoint(), "EatShot") << run;
        Until(float(ate), 4.4f);
        EXPECT_EQ(Sounding("Munch"), 0) << run;
        Until(float(ate), 4.6f);
        EXPECT_EQ(Sounding("Munch"), 1) << run;
        EXPECT_EQ(apple_->AppleMove->normalizedPosition(), 0.0f) << run;
        Until(float(ate), 7.4f);
        EXPECT_FALSE(Boar()->GetBool("Walk")) << run;
        Until(float(ate), 7.6f);
        EXPECT_TRUE(Boar()->GetBool("Walk")) << run;
        Frames(2);
        EXPECT_EQ(Viewpoint(), "") << run;
        EXPECT_FALSE(marker_->IsReady) << run;
        ASSERT_GT(WaitFor("Sleep", 20), 0) << run;
        EXPECT_LT(glm::distance(boar->position(), engine::Vector3(0, 0, 0)), 0.6f) << run;
        EXPECT_TRUE(marker_->IsReady) << run;
        EXPECT_FALSE(apple_->Awake()) << run;
    }
}

} // namespace
} // namespace brisal::test
