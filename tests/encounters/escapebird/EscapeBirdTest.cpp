// The chase to the escape bird and its flight: the take-off 16.75 s and a frame after entry, once
// however often Reduze enters; the flight's cuts and the level change 40 s after take-off, once,
// though the flight's 90 % point also asks for the shots; the take-off's wait for its animation,
// bounded; the wing beats' guards; the Beach bird once per game.

#include "abilities/story/StorySteps.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "encounters/engagements/Engagement_SuperSpider.h"
#include "encounters/escapebird/CinematicRunToEscapeBirdTrigger.h"
#include "encounters/escapebird/EscapeBirdController.h"
#include "tests/encounters/cinematics/CinematicFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PathAnimator.h"
#include "engine/math/Curve.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class EscapeBirdTest : public CinematicTest {
protected:
    /// The bird with its rig, the path carrying its target (speed factor 0: the bias alone moves it)
    /// and the take-off; `perching` keeps the bird's animator on a looping clip.
    void MakeBird(bool perching = false) {
        engine::GameObject* bird = Place("EscapeBird", {0, 0, 0});
        flight_ = bird->AddComponent<EscapeBirdController>();
        flight_->Target = Place("FlightTarget", {0, 0, 0});
        path_ = Place("FlightPath")->AddComponent<engine::PathAnimator>();
        path_->target = flight_->Target->transform();
        path_->speedFactor = 0.0f;
        path_->points = {{{0, 0, 0}, 0.0f}, {{0, 30, 300}, 30.0f}};
        flight_->Path = path_;
        flight_->BirdMoverObject = Child(bird, "BodyMover");
        flight_->HeadMoverObject = Child(bird, "HeadMover");
        flight_->HeadRotaterObject = Child(flight_->HeadMoverObject.Get(), "HeadRotater");
        flight_->LeftWingObject = Child(bird, "LeftWing");
        flight_->RightWingObject = Child(bird, "RightWing");
        flight_->LeftWingUpObject = Child(bird, "LeftUp");
        flight_->LeftWingUpObject->transform()->SetLocalRotation(engine::QuaternionMath::Euler(0, 0, -40));
        flight_->LeftWingDownObject = Child(bird, "LeftDown");
        flight_->LeftWingDownObject->transform()->SetLocalRotation(engine::QuaternionMath::Euler(0, 0, 30));
        flight_->RightWingUpObject = Child(bird, "RightUp");
        flight_->RightWingDownObject = Child(bird, "RightDown");
        for (int i = 2; i <= 6; ++i)
            shots_[i] = Place("FlightShot" + std::to_string(i), {float(i), 5, 0});
        flight_->CameraStatic2 = shots_[2];
        flight_->CameraStatic3 = shots_[3];
        flight_->CameraStatic4 = shots_[4];
        flight_->CameraStatic5 = shots_[5];
        flight_->CameraStatic6 = shots_[6];
        animator_ = TestAnimator(bird, {"TakeOff"}, {"Perch"});
        if (perching)
            animator_->Play("Perch");
        takeOff_ = Volume<CinematicEscapeBirdTrigger>("BirdTakeOff", {0, 0, -3});
        takeOff_->EscapeBirdAnimator = animator_;
        takeOff_->EscapeBirdController = flight_;
        takeOff_->ParentingObject = Child(bird, "Seat", {0, 2, 0});
    }
    CinematicRunToEscapeBirdTrigger* Chase() {
        auto* chase = Volume<CinematicRunToEscapeBirdTrigger>("ChaseStart", {20, 0, 20});
        chase->thisEscapeBirdCinematic = takeOff_;
        chase->ThisSpiderEngagement = Place("Watch")->AddComponent<Engagement_SuperSpider>();
        chase->ThisSpiderEngagement->SpiderLocations = {Place("W0")};
        chase->ThisSpiderEngagement->SpiderAttack = {Narration("Attack", 1.0)};
        chase->AudioObject2 = Narration("Away", 2.0);
        for (int i = 1; i <= 5; ++i) {
            engine::GameObject* mark = Place("Run" + std::to_string(i), {float(i), 0, 0});
            (i == 1 ? chase->ReduzePosition1 : i == 2 ? chase->ReduzePosition2 : i == 3 ? chase->ReduzePosition3
                                                  : i == 4 ? chase->ReduzePosition4 : chase->ReduzePosition5) = mark;
        }
        chase->Spider1 = TestAnimator(Place("Chaser1"), {"Intimidate", "Pounce"});
        chase->Spider4 = TestAnimator(Place("Chaser4"), {"WalkForwards", "Pounce"});
        chase->CameraStatic1 = Place("ChaseShot1", {0, 4, 0});
        return chase;
    }
    int LevelChanges() const { return log_.Count(engine::LogLevel::Info, "[GameManager] OnLoadNextLevel()"); }
    bool TookOff() const { return log_.Contains("'BirdTakeOff': the bird takes off"); }
    /// Frames until `done` holds, at most `limit`; the frames it took.
    template <class F>
    int FramesUntil(F done, int limit) {
        int n = 0;
        while (!done() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    EscapeBirdController* flight_ = nullptr;
    engine::PathAnimator* path_ = nullptr;
    engine::Animator* animator_ = nullptr;
    CinematicEscapeBirdTrigger* takeOff_ = nullptr;
    engine::GameObject* shots_[7] = {};
};

TEST_F(EscapeBirdTest, TheChaseCallsTheBirdSixteenAndThreeQuarterSecondsAndAFrameAfterEntryOnce) {
    MakeBird();
    CinematicRunToEscapeBirdTrigger* chase = Chase();
    Frames(1);
    Enter(chase);
    EXPECT_TRUE(chase->ThisSpiderEngagement->isSuccess);
    EXPECT_TRUE(music_->playingAction);
    Frames(1);
    EXPECT_TRUE(chase->Spider1->GetBool("Intimidate"));
    EXPECT_EQ(ShotViewpoint(), chase->CameraStatic1->transform());
    // Entered again as the pulse reports him anew: still one chase.
    Enter(chase);
    const int frames = FramesUntil([&] { return TookOff(); }, 2000);
    EXPECT_EQ(frames + 1, 1 + static_cast<int>(16.75f * 60.0f)) << "one frame, then 16.75 s";
    EXPECT_TRUE(chase->Spider4->GetBool("Pounce"));
    EXPECT_FLOAT_EQ(chase->Spider4->speed, 1.6f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the bird is called"), 1);

    // The awesome music and the last narration 6 s later.
    Seconds(5.9f);
    EXPECT_FALSE(log_.Contains("OnStartNarration Away"));
    Seconds(0.2f);
    EXPECT_TRUE(log_.Contains("OnStartNarration Away"));
    EXPECT_FALSE(music_->playingAction);
    Seconds(60.0f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the bird takes off"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the flight begins"), 1);
    EXPECT_EQ(LevelChanges(), 1);
}

TEST_F(EscapeBirdTest, TheFlightCutsFiveTimesAndChangesTheLevelFortySecondsAfterTakeOffOnce) {
    MakeBird();
    // A short path passes its 90 % point long before the shots are over.
    path_->points = {{{0, 0, 0}, 0.0f}, {{0, 1, 10}, 1.0f}};
    path_->velocityBias = 0.0f;
    Frames(1);
    takeOff_->OnStartFlight();
    takeOff_->OnStartFlight();
    Frames(1); // the animator plays no clip: the flight starts at once
    EXPECT_TRUE(flight_->IsFlying);
    EXPECT_TRUE(Removed("BirdTakeOff"));
    EXPECT_TRUE(flight_->shotsStarted);
    const struct {
        float at;
        int shot;
    } cuts[] = {{0.05f, 2}, {8.05f, 3}, {16.05f, 4}, {26.05f, 5}, {32.05f, 6}};
    float now = 0.0f;
    for (const auto& cut : cuts) {
        Seconds(cut.at - now);
        now = cut.at;
        EXPECT_EQ(ShotViewpoint(), shots_[cut.shot]->transform()) << "at " << cut.at;
    }
    EXPECT_TRUE(flight_->stop) << "the 90 % point was passed: " << path_->normalizedPosition() << " bias "
                               << path_->velocityBias << " playing " << path_->isPlaying();
    Seconds(37.05f - now);
    EXPECT_TRUE(log_.Contains("the screen fades to black"));
    EXPECT_EQ(LevelChanges(), 0);
    Seconds(2.9f);
    EXPECT_EQ(LevelChanges(), 0);
    Seconds(0.2f);
    EXPECT_EQ(LevelChanges(), 1);
    Seconds(40.0f);
    EXPECT_EQ(LevelChanges(), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the screen fades to black"), 1);
}

TEST_F(EscapeBirdTest, TheBirdHoldsThePathWhileItLagsAndTheTakeOffWaitsForItsAnimationAtMostTenSeconds) {
    MakeBird(true);
    Frames(1);
    takeOff_->OnStartFlight();
    Seconds(9.9f);
    EXPECT_FALSE(flight_->IsFlying) << "the take-off clip still plays";
    Seconds(0.2f);
    EXPECT_TRUE(flight_->IsFlying);
    EXPECT_TRUE(log_.Contains("the take-off animation did not run out within 10 s"));
    EXPECT_FALSE(animator_->enabled());

    // Near the target the path runs at the bias; far behind it the path all but stops.
    Frames(1);
    EXPECT_FLOAT_EQ(path_->velocityBias, EscapeBirdController::kBias);
    flight_->transform()->SetPosition({0, 0, -30});
    Frames(1);
    EXPECT_FLOAT_EQ(path_->velocityBias, EscapeBirdController::kLaggingBias);
}

TEST_F(EscapeBirdTest, WingBeatsAtNoSpeedBeatAtOneAndAStrokeWhoseCurveFallsShortStillEnds) {
    MakeBird();
    flight_->FlySpeed = 8.0f; // one series, then the settling stroke
    // A curve that never reaches 1: the wings never come within a degree of their poses.
    flight_->AnimationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 0.5f);
    Frames(1);
    flight_->OnFlapWings(0.0f);
    EXPECT_TRUE(log_.Contains("wing beats at speed 0 cannot divide their strokes; they beat at speed 1"));
    EXPECT_TRUE(flight_->IsFlapping);
    Seconds(4.0f); // up (at most 0.65 s), down (at most 0.85 s) and the 1 s settling stroke
    EXPECT_FALSE(flight_->IsFlapping);
    EXPECT_FLOAT_EQ(flight_->FlapUpDuration, 1.0f);
    EXPECT_FLOAT_EQ(flight_->FlapDownDuration, 0.75f);
}

TEST_F(EscapeBirdTest, AChaseWithoutItsSpiderIsReportedAtLoadAndStillCallsTheBird) {
    MakeBird();
    CinematicRunToEscapeBirdTrigger* chase = Chase();
    engine::DestroyImmediate(chase->ThisSpiderEngagement->gameObject());
    Frames(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error,
                         "[CinematicRunToEscapeBirdTrigger] 'ChaseStart': field 'ThisSpiderEngagement' is not set"),
              1);
    Enter(chase);
    Seconds(17.0f);
    EXPECT_TRUE(TookOff());
}

TEST_F(EscapeBirdTest, TheBeachBirdFliesOffOnceAGame) {
    auto make = [&] {
        engine::GameObject* controller = Place("BeachBird", {0, 1, 0});
        auto* beach = controller->AddComponent<EscapeBirdBeachController>();
        beach->EscapeBird = Child(controller, "Bird");
        beach->EscapeBirdAnimator = TestAnimator(beach->EscapeBird.Get(), {"Fly"});
        return beach;
    };
    EscapeBirdBeachController* beach = make();
    Frames(1);
    EXPECT_TRUE(beach->EscapeBirdAnimator->GetBool("Fly"));
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(beach)));
    Seconds(1.0f);
    EXPECT_NEAR(beach->EscapeBird->transform()->position().z, 20.0f, 0.5f);
    Seconds(50.0f);
    EXPECT_TRUE(Removed("BeachBird")) << "1000 units away";

    EscapeBirdBeachController* again = make();
    Frames(1);
    EXPECT_TRUE(Removed("BeachBird"));
    EXPECT_FALSE(log_.Count(engine::LogLevel::Info, "the bird flies off") > 1);
    (void)again;
}

} // namespace
} // namespace brisal::test
