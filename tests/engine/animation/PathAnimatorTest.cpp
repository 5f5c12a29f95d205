// Path animation: timing along the points, stopping exactly at either end, looping, speed factor and
// velocity bias, setting the position, and bad points.

#include "engine/animation/PathAnimator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class PathAnimatorTest : public brisal::test::EngineTest {
protected:
    // (0,0,0) at 0 s, (10,0,0) at 1 s, (10,0,10) at 3 s.
    PathAnimator* MakePath() {
        // Each call makes a new object, so a test that loops over cases starts each one with a
        // path at position 0.
        GameObject* g = GameObject::Create("Cart");
        PathAnimator* path = g->AddComponent<PathAnimator>();
        path->points = {{{0, 0, 0}, 0}, {{10, 0, 0}, 1}, {{10, 0, 10}, 3}};
        return path;
    }
    // Compares by distance, so one tolerance covers all three axes, and prints the actual point on
    // failure.
    static void ExpectNear(const Vector3& a, const Vector3& b) {
        EXPECT_LT(VectorMath::Distance(a, b), 1e-3f) << a.x << "," << a.y << "," << a.z;
    }
};

TEST_F(PathAnimatorTest, FollowsThePointTimingAndStopsExactlyAtTheEnd) {
    PathAnimator* path = MakePath();
    // The duration is the time of the last point.
    EXPECT_FLOAT_EQ(path->duration(), 3);
    path->Play();
    Frames(90); // 1.5 s: half the path's time, a quarter of the way along the second segment
    // 1.5 s of 3 s is 0.5 of the path. The second segment lasts from 1 s to 3 s, so (1.5 - 1) / 2
    // = 0.25 of it is done and z is 2.5. Position therefore follows time, not distance.
    EXPECT_NEAR(path->normalizedPosition(), 0.5f, 1e-4);
    ExpectNear(path->transform()->position(), {10, 0, 2.5f});
    EXPECT_TRUE(Eng().RunUntil([&] { return !path->isPlaying(); }, 200));
    // Exact equality on purpose: summed frame times would land slightly beside 1, so the end has
    // to be set, not merely reached.
    EXPECT_EQ(path->normalizedPosition(), 1.0f);
    ExpectNear(path->transform()->position(), {10, 0, 10});
    Frames(10);
    EXPECT_EQ(path->normalizedPosition(), 1.0f);
}

TEST_F(PathAnimatorTest, NegativeVelocityBiasRunsBackToExactlyZero) {
    PathAnimator* path = MakePath();
    // With the factor at 0, only the bias moves the path.
    path->speedFactor = 0;
    path->SetSpeedBias(-0.5f); // half the path per second, towards 0
    EXPECT_FLOAT_EQ(path->velocityBias, -0.5f);
    // Starts at the far end, as the run goes towards 0. After 30 frames, 0.5 s at -0.5 per second
    // leaves 1 - 0.25 = 0.75.
    path->SetNormalizedPosition(1);
    path->Play();
    Frames(30);
    EXPECT_NEAR(path->normalizedPosition(), 0.75f, 1e-4);
    EXPECT_TRUE(Eng().RunUntil([&] { return !path->isPlaying(); }, 200));
    EXPECT_EQ(path->normalizedPosition(), 0.0f);
    ExpectNear(path->transform()->position(), {0, 0, 0});
}

TEST_F(PathAnimatorTest, SpeedFactorAndBiasAddUp) {
    struct Case {
        float speedFactor, bias, expected; // position after 0.6 s
    };
    // The rate per second is speedFactor / duration + bias, with a duration of 3 s. For {1, 0.5}
    // that is 1/3 + 1/2 = 5/6, and 0.6 s of it give 0.5; for {-1, 0.5} it is 1/6, which gives 0.1.
    // The bias is thus a share of the path per second, whatever the duration.
    for (Case c : {Case{1, 0, 0.2f}, Case{2, 0, 0.4f}, Case{1, 0.5f, 0.5f}, Case{-1, 0.5f, 0.1f}}) {
        PathAnimator* path = MakePath();
        path->speedFactor = c.speedFactor;
        path->velocityBias = c.bias;
        path->Play();
        Frames(36);
        EXPECT_NEAR(path->normalizedPosition(), c.expected, 1e-4) << c.speedFactor << " " << c.bias;
    }
}

TEST_F(PathAnimatorTest, LoopWrapsAndKeepsPlaying) {
    PathAnimator* path = MakePath();
    path->loop = true;
    path->speedFactor = 3; // one lap per second
    path->Play();
    // 75 frames are 1.25 s, so the position passes 1 once and 0.25 remains.
    Frames(75); // 1.25 laps
    EXPECT_TRUE(path->isPlaying());
    EXPECT_NEAR(path->normalizedPosition(), 0.25f, 1e-3);
}

TEST_F(PathAnimatorTest, HeldAtSpeedZeroItKeepsPlayingUntilSpedUp) {
    PathAnimator* path = MakePath();
    // The path stands at 0, which is also one of its ends; standing there without moving must not
    // count as having finished.
    path->speedFactor = 0;
    path->Play();
    Frames(5);
    EXPECT_TRUE(path->isPlaying());
    path->speedFactor = 30;
    // 30 / 3 is 10 paths per second, or 1/6 per frame, so six frames cover the path and the
    // seventh leaves room for rounding.
    Frames(7);
    EXPECT_FALSE(path->isPlaying());
    EXPECT_EQ(path->normalizedPosition(), 1.0f);
}

TEST_F(PathAnimatorTest, SettingThePositionMovesTheTargetAtOnce) {
    PathAnimator* path = MakePath();
    GameObject* rider = GameObject::Create("Rider");
    // With a target set, the path moves that object and leaves its own where it is, as the last of
    // the three checks below shows.
    path->target = rider->transform();
    path->orientToPath = true;
    path->SetNormalizedPosition(1.0f / 6); // 0.5 s: halfway along the first segment
    ExpectNear(rider->transform()->position(), {5, 0, 0});
    ExpectNear(rider->transform()->forward(), {1, 0, 0});
    ExpectNear(path->transform()->position(), {0, 0, 0});
    // Out of range is clamped to the end, and setting a position does not start the path playing.
    path->SetNormalizedPosition(7);
    EXPECT_EQ(path->normalizedPosition(), 1.0f);
    EXPECT_FALSE(path->isPlaying());
}

TEST_F(PathAnimatorTest, UntimedPointsAreSpreadEvenly) {
    PathAnimator* path = MakePath();
    for (PathPoint& p : path->points)
        p.time = 0;
    // Without times the path lasts 1 s, and its three points fall at 0, 0.5 and 1. So 0.75 is
    // halfway along the second segment, at z = 5.
    EXPECT_FLOAT_EQ(path->duration(), 1);
    ExpectNear(path->Evaluate(0.5f), {10, 0, 0});
    ExpectNear(path->Evaluate(0.75f), {10, 0, 5});
}

TEST_F(PathAnimatorTest, BadPointsAreReportedOnceAndTheRunGoesOn) {
    GameObject* g = GameObject::Create("Lift");
    PathAnimator* path = g->AddComponent<PathAnimator>();
    // Called twice, and then run for two frames, to show that neither a second Play nor a step
    // repeats the error.
    path->Play();
    path->Play();
    Frames(2);
    EXPECT_EQ(log_.Count(LogLevel::Error, "[PathAnimator] 'Lift': Play on a path without points"), 1);

    // The times run backwards, from 2 to 0. This is a second kind of fault on the same object, and
    // it gets its own single report although one was already made for the missing points.
    path->points = {{{0, 5, 0}, 2}, {{0, 0, 0}, 0}};
    path->Play();
    path->Play();
    EXPECT_EQ(log_.Count(LogLevel::Error, "[PathAnimator] 'Lift': field points"), 1);
    // Position 0 gives the point timed 0, which is second in the list, so the path can still be
    // evaluated after the report.
    ExpectNear(path->Evaluate(0), {0, 0, 0});
}

} // namespace
