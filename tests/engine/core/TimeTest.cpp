// The clock: scaled, unscaled, smoothed and fixed time, frame counting.

#include "engine/core/Time.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "tests/engine/core/Probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;
using namespace coretest;

namespace {

/// Samples the clock inside FixedUpdate and Update.
class CoreClockProbe : public Behaviour {
    ENGINE_COMPONENT(CoreClockProbe, Behaviour)
public:
    std::vector<float> fixedDeltas;
    std::vector<float> fixedTimes;
    // Both callbacks write here, so the number of true entries must equal the number of fixed
    // steps: FixedUpdate has to add true and Update false.
    std::vector<bool> inFixedStep;
    std::vector<float> updateDeltas;

protected:
    void FixedUpdate() override {
        fixedDeltas.push_back(Time::deltaTime());
        fixedTimes.push_back(Time::time());
        inFixedStep.push_back(Time::inFixedTimeStep());
    }
    void Update() override {
        updateDeltas.push_back(Time::deltaTime());
        inFixedStep.push_back(Time::inFixedTimeStep());
    }
};
ENGINE_REGISTER_COMPONENT(CoreClockProbe)

class TimeTest : public CoreTest {};

constexpr double kFrame = 1.0 / 60;

TEST_F(TimeTest, ScaledAndUnscaledTime) {
    EXPECT_EQ(Time::frameCount(), 0);
    Frames(10);
    EXPECT_EQ(Time::frameCount(), 10);
    EXPECT_NEAR(Time::deltaTime(), kFrame, 1e-6);
    EXPECT_NEAR(Time::time(), 10 * kFrame, 1e-5);
    Time::SetTimeScale(0.5f);
    Frames(10);
    EXPECT_NEAR(Time::deltaTime(), kFrame / 2, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), kFrame, 1e-6);
    // Ten frames at full scale and ten at half scale make 10 + 5 = 15 frames of scaled time, while
    // the unscaled clock has all 20.
    EXPECT_NEAR(Time::time(), 15 * kFrame, 1e-5);
    EXPECT_NEAR(Time::unscaledTime(), 20 * kFrame, 1e-5);
    Time::SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(Time::deltaTime(), 0);
    EXPECT_NEAR(Time::time(), 15 * kFrame, 1e-5);
    // Frames run at scale 0 still count: 10 + 10 + 5.
    EXPECT_EQ(Time::frameCount(), 25);
    Time::SetTimeScale(-2);
    EXPECT_EQ(Time::timeScale(), 0) << "a negative scale is clamped";
}

TEST_F(TimeTest, RealTimeFollowsFramesAndSlowFrames) {
    Time::SetTimeScale(0);
    Frames(6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 6 * kFrame, 1e-5);
    Eng().AddRealTime(0.5);
    Frames(1);
    // Real time is the seven frames plus the half second added by hand, even though the time scale
    // is 0 throughout.
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 7 * kFrame + 0.5, 1e-9);
    EXPECT_NEAR(Time::unscaledTime(), 7 * kFrame, 1e-5) << "the game clock stays on its fixed step";
}

TEST_F(TimeTest, SmoothDeltaTimeFollowsGradually) {
    Frames(30);
    EXPECT_NEAR(Time::smoothDeltaTime(), kFrame, 1e-6);
    Time::SetTimeScale(2);
    Frames(1);
    float afterOne = Time::smoothDeltaTime();
    // One frame after the scale doubles, the smoothed value must lie strictly between the old step
    // and the new one; 60 frames later it has settled on the new one.
    EXPECT_GT(afterOne, kFrame);
    EXPECT_LT(afterOne, 2 * kFrame);
    Frames(60);
    EXPECT_NEAR(Time::smoothDeltaTime(), 2 * kFrame, 1e-5);
}

TEST_F(TimeTest, FixedStepInsideFixedUpdate) {
    auto* probe = GameObject::Create("Clock")->AddComponent<CoreClockProbe>();
    Eng().RunSeconds(1.0);
    ASSERT_GE(probe->fixedDeltas.size(), 49u);
    EXPECT_LE(probe->fixedDeltas.size(), 50u) << "50 steps of 0.02 s a second, less the one before Start";
    for (float d : probe->fixedDeltas)
        EXPECT_FLOAT_EQ(d, Time::fixedDeltaTime());
    for (size_t i = 1; i < probe->fixedTimes.size(); ++i)
        EXPECT_NEAR(probe->fixedTimes[i] - probe->fixedTimes[i - 1], 0.02, 1e-5);
    for (float d : probe->updateDeltas)
        EXPECT_NEAR(d, kFrame, 1e-6);
    size_t inStep =
        static_cast<size_t>(std::count(probe->inFixedStep.begin(), probe->inFixedStep.end(), true));
    EXPECT_EQ(inStep, probe->fixedDeltas.size());
    // The flag must be down again once the engine has returned from its frames.
    EXPECT_FALSE(Time::inFixedTimeStep());
}

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    auto* probe = GameObject::Create("Clock")->AddComponent<CoreClockProbe>();
    // One frame at normal scale comes before the clock stops. It must bring no fixed step to the
    // probe, as the list has to be empty after the paused second.
    Frames(1);
    Time::SetTimeScale(0);
    Eng().RunSeconds(1);
    EXPECT_TRUE(probe->fixedDeltas.empty());
    Time::SetTimeScale(0.5f);
    Eng().RunSeconds(1);
    // Half a scaled second holds 0.5 / 0.02 = 25 steps, give or take one at the ends.
    EXPECT_NEAR(static_cast<double>(probe->fixedDeltas.size()), 25, 1);
    Time::SetFixedDeltaTime(0.01f);
    Time::SetTimeScale(1);
    // Emptied so that only steps of the new length are counted: 1 / 0.01 = 100.
    probe->fixedDeltas.clear();
    Eng().RunSeconds(1);
    EXPECT_NEAR(static_cast<double>(probe->fixedDeltas.size()), 100, 1);
    Time::SetFixedDeltaTime(0);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f) << "a step of 0 is refused";
}

TEST_F(TimeTest, EachEngineHasItsOwnClock) {
    Frames(5);
    MakeEngine({.frameStep = 0.05});
    // Five frames ran on the engine before, yet the new one starts at 0. Two frames of 0.05 s then
    // give 0.1 s.
    EXPECT_EQ(Time::frameCount(), 0);
    Frames(2);
    EXPECT_NEAR(Time::time(), 0.1, 1e-6);
}

} // namespace
