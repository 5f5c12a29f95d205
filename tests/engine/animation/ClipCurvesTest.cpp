// Clip curves: what an animator's clip moves, at the animator's time and speed, looping or held at
// the end, through state changes, and what bad curve data reports.

#include "tests/engine/animation/AnimatorTestSupport.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipCurve.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "tests/support/BothReadings.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogLines.h"

#include <cmath>
#include <functional>
#include <string>

using namespace engine;
using animtest::Controller;
using animtest::MakeAnimator;

namespace {

/// A float field for a curve to drive.
class Glow : public Behaviour {
    ENGINE_COMPONENT(Glow, Behaviour)
public:
    // The clips name it as "Glow.intensity": the component's type, then the field as Reflect
    // registers it.
    float intensity = 0;
    static void Reflect(TypeBuilder<Glow>& t) { ENGINE_FIELD(intensity); }
};
ENGINE_REGISTER_COMPONENT(Glow)

// A track that loops over 10 s moving the body 0..10 along x, and a lift whose "State" picks a
// move that holds its end.
const char* kMachine = R"({
  "parameters": [{"name": "State", "type": "Int", "default": 0}],
  "clips": [
    {"name": "Track", "length": 10, "loop": true, "curves": [
      {"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [10, 10]]},
      {"path": "Body/Head", "property": "localEulerAngles.y", "keys": [[0, 0], [10, 360]]},
      {"path": "", "property": "Glow.intensity", "keys": [[0, 1], [5, 3]], "wrap": "Loop"}]},
    {"name": "Up", "length": 2, "curves": [
      {"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [2, 4]]},
      {"path": "Body", "property": "localScale.z", "keys": [[0, 1], [2, 2]]}]}],
  "layers": [{"states": [{"name": "Track", "clip": "Track"}, {"name": "Up", "clip": "Up"}],
    "transitions": [{"from": "Any", "to": "Up",
                     "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 1}]}]}]})";

// Holds the objects the curves of kMachine move, so a test can read them after running frames.
class ClipCurvesTest : public brisal::test::EngineTest {
protected:
    // Builds the hierarchy the curve paths of kMachine expect, counted from the animator's object:
    // "Body" is its child, "Body/Head" its grandchild and "" the object itself, which carries the
    // Glow. The children come after the controller is set, so they need to be in place only before
    // the first frame runs.
    Animator* Machine() {
        Animator* a = MakeAnimator(Controller(kMachine), "Scorpion");
        body_ = GameObject::Create("Body")->transform();
        body_->SetParent(a->transform(), false);
        head_ = GameObject::Create("Head")->transform();
        head_->SetParent(body_, false);
        glow_ = a->gameObject()->AddComponent<Glow>();
        return a;
    }
    // These stay null until Machine() runs; a test that builds its own hierarchy must not read
    // them.
    Transform* body_ = nullptr;
    Transform* head_ = nullptr;
    Glow* glow_ = nullptr;
};

TEST_F(ClipCurvesTest, CurvesFollowTheAnimatorsTimeAndSpeedAndLoopWithTheClip) {
    Animator* a = Machine();
    Frames(120); // 2 s
    EXPECT_NEAR(body_->localPosition().x, 2.0f, 0.05f);
    // Glow climbs from 1 to 3 over 5 s, so at 2 s it is 1 + 2 * 2/5 = 1.8.
    EXPECT_NEAR(glow_->intensity, 1.8f, 0.05f);
    a->speed = 0.5f;
    // 120 frames are 2 s of game time, halved by the speed, so the clip goes from 2 s to 3 s and x
    // with it.
    Frames(120); // 1 s more of clip time
    EXPECT_NEAR(body_->localPosition().x, 3.0f, 0.05f);
    a->speed = 0;
    Frames(60);
    EXPECT_NEAR(body_->localPosition().x, 3.0f, 0.05f) << "speed 0 holds the body where it is";
    a->speed = 4;
    // 135 frames are 2.25 s, times 4 makes 9 s; 3 + 9 = 12 wraps over the 10 s clip to 2. One
    // frame now moves the body by 4/60, about 0.07, so the tolerance is wider than the 0.05 used
    // above.
    Frames(135); // 9 s of clip time: 12 s in all, the second pass
    EXPECT_NEAR(body_->localPosition().x, 2.0f, 0.1f) << "a looping clip starts its curves over";
    EXPECT_NEAR(glow_->intensity, 1.8f, 0.1f) << "a looping curve wraps over its own keys";
    // 72 degrees about y (2 s into the pass), whatever decomposition the rotation reads back in
    const Vector3 forward = head_->localRotation() * Vector3(0, 0, 1);
    // The head turns 360 degrees in 10 s, so 2 s give 72. Turning +z by that about y gives (sin
    // 72, 0, cos 72), about (0.95, 0, 0.31). Comparing a direction avoids Euler angles, where
    // several triples can mean one rotation.
    EXPECT_NEAR(forward.x, std::sin(glm::radians(72.0f)), 0.02f);
    EXPECT_NEAR(forward.z, std::cos(glm::radians(72.0f)), 0.02f);
}

TEST_F(ClipCurvesTest, ANewStateMovesByItsOwnClipAndAClampedClipHoldsItsEnd) {
    Animator* a = Machine();
    Frames(60);
    // Kept as the reference for later: if Track went on driving x, the next 60 frames would add
    // about 1, far beyond the 0.02 allowed.
    const float x = body_->localPosition().x;
    // This meets the condition of the transition from Any, and Up starts at its own time 0, not at
    // the time Track had reached. After 1 s of its 2 s, y is half of 4 and z is halfway from 1 to
    // 2.
    a->SetInteger(Name("State"), 1);
    Frames(60);
    EXPECT_NEAR(body_->localPosition().y, 2.0f, 0.05f);
    EXPECT_NEAR(body_->localScale().z, 1.5f, 0.05f);
    EXPECT_NEAR(body_->localPosition().x, x, 0.02f) << "a channel no curve of the clip names stays";
    // State is still 1 all this while, so the condition from Any keeps holding. The held end shows
    // that Up is not entered again, which would start its curves over at 0.
    Frames(600);
    EXPECT_FLOAT_EQ(body_->localPosition().y, 4.0f) << "past its end a clip that does not loop holds";
    EXPECT_FLOAT_EQ(body_->localScale().z, 2.0f);
}

// A pose that stands (a clip held at its end, or curves whose value does not change) is not
// worked out again each frame, yet whatever moves its targets meanwhile is set back at once.
TEST_F(ClipCurvesTest, AStandingPoseSetsBackWhatMovesItsTargets) {
    // The two curves come to rest in different ways: the angle has a single key and is 40
    // throughout, while the position runs to 2 and then stands because the clip does not loop.
    Animator* a = MakeAnimator(Controller(R"({
      "clips": [{"name": "Rest", "length": 0.5, "curves": [
          {"path": "Arm", "property": "localEulerAngles.z", "keys": [[0, 40]]},
          {"path": "Arm", "property": "localPosition.y", "keys": [[0, 0], [0.5, 2]]}]}],
      "layers": [{"states": [{"name": "Rest", "clip": "Rest"}]}]})"));
    Transform* arm = GameObject::Create("Arm")->transform();
    arm->SetParent(a->transform(), false);
    // One second is twice the clip's length, so the pose stands before anything disturbs it.
    Frames(60);
    // Taken from the pose itself, so the checks below can ask for exact equality without depending
    // on how Euler angles convert.
    const Quaternion rest = arm->localRotation();
    EXPECT_NEAR(arm->localEulerAngles().z, 40.0f, 1e-3f);
    EXPECT_FLOAT_EQ(arm->localPosition().y, 2.0f) << "the clip holds its end";
    struct Move {
        const char* name;
        std::function<void()> move;
    };
    // The second case ends on the very rotation it started from, so the target has been written to
    // although its value is unchanged. The lambdas hold `arm` and `rest` by reference and must run
    // inside this test.
    const Move moves[] = {
        {"turned", [&] { arm->SetLocalEulerAngles({0, 0, 10}); }},
        {"turned and turned back before the step", [&] {
             arm->SetLocalEulerAngles({0, 0, 10});
             arm->SetLocalRotation(rest);
         }},
        {"moved", [&] { arm->SetLocalPosition({0, 5, 0}); }},
    };
    // Each move gets a single frame to be undone. Both channels are checked every time, since
    // setting one back must not disturb the other.
    for (const Move& m : moves) {
        m.move();
        Frames(1);
        EXPECT_EQ(arm->localRotation(), rest) << m.name;
        EXPECT_FLOAT_EQ(arm->localPosition().y, 2.0f) << m.name;
    }
}

// A curve added to the clip a state plays drives its target from the next step, and the curves
// the clip held before go on moving theirs.
TEST_F(ClipCurvesTest, ACurveAddedToAPlayingClipDrivesFromTheNextStep) {
    Animator* a = Machine();
    Frames(60);
    // Taken from the running animator, so AddCurve below changes the very clip that is being
    // played.
    const std::shared_ptr<AnimationClip> track = a->GetCurrentAnimatorClipInfo(0).front().clip;
    for (int i = 0; i < 8; ++i) { // enough to move the curves the clip held in memory
        ClipCurve lift;
        lift.path = "Body";
        lift.target = CurveTarget::LocalScale;
        lift.axis = 1;
        // Both keys hold the same value, so each curve is flat: the first gives 1, the eighth
        // gives 8. The final scale then tells which of the eight won, at whatever time it is read.
        lift.curve = AnimationCurve({{0, 1.0f + static_cast<float>(i)}, {10, 1.0f + static_cast<float>(i)}});
        track->AddCurve(lift);
    }
    // With the first 60 frames this makes 2 s of Track, hence x = 2 below: adding curves did not
    // restart the clip.
    Frames(60);
    EXPECT_FLOAT_EQ(body_->localScale().y, 8.0f) << "the last curve added for the channel wins";
    EXPECT_NEAR(body_->localPosition().x, 2.0f, 0.05f) << "the clip's own curves still move";
}

TEST_F(ClipCurvesTest, AMissingTargetIsReportedOnceAndTheOtherCurvesStillMove) {
    // Built without Machine() on purpose: there is no Head and no Glow, so curves[1] and curves[2]
    // have nothing to drive while curves[0] finds its Body.
    Animator* a = MakeAnimator(Controller(kMachine), "Scorpion");
    Transform* body = GameObject::Create("Body")->transform();
    body->SetParent(a->transform(), false);
    Frames(120);
    EXPECT_NEAR(body->localPosition().x, 2.0f, 0.05f);
    // The targets are missing in all 120 frames, so a count of 1 shows that the report is not
    // repeated per frame. The index is the curve's place in the clip's list, counted from 0.
    EXPECT_EQ(brisal::test::Errors(log_, {"'Scorpion'", "clip 'Track'", "curves[1]", "Body/Head"}), 1);
    EXPECT_EQ(brisal::test::Errors(log_, {"'Scorpion'", "curves[2]", "Glow", "intensity"}), 1);
}

TEST(ClipCurveData, MalformedCurvesNameTheField) {
    struct Case {
        const char* curve;
        const char* error;
    };
    // Key times must rise strictly: both the pair going back from 1 to 0 and the pair with 0 twice
    // are refused, and the error names the second key, where the order breaks. An empty key list
    // is refused as a whole, so its error carries no key index.
    const Case cases[] = {
        {R"({"property": "localPosition.w", "keys": [[0, 1]]})", "curves[0].property"},
        {R"({"property": "position", "keys": [[0, 1]]})", "curves[0].property"},
        {R"({"property": "localScale.x", "keys": []})", "curves[0].keys"},
        {R"({"property": "localScale.x", "keys": [[1, 0], [0, 1]]})", "curves[0].keys[1]"},
        {R"({"property": "localScale.x", "keys": [[0, "a"]]})", "curves[0].keys[0]"},
        {R"({"property": "localScale.x", "keys": [[0, 1], [0, 2]]})", "curves[0].keys[1]"},
        {R"({"property": "localScale.x", "keys": [[0, 1]], "wrap": "PingPong"})", "curves[0].wrap"},
        {R"({"keys": [[0, 1]]})", "curves[0].property"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        std::string error;
        // Wraps the curve in the smallest clip around it, so the expected paths begin at
        // curves[0].
        const std::string text = std::string(R"({"length": 1, "curves": [)") + c.curve + "]}";
        auto clip = AnimationClip::FromJson(nlohmann::json::parse(text), error);
        // One bad curve refuses the whole clip; it is not loaded with that curve left out.
        EXPECT_FALSE(clip);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        brisal::test::ExpectSameBothWays(text, [](const engine::DataValue& data) {
            std::string why;
            AnimationClip::FromJson(data, why);
            return why;
        });
    }
}

TEST(ClipCurveValues, PairsRunStraightBetweenKeysAndAreHeldOrWrappedOutside) {
    // The check inside is an EXPECT because gtest's ASSERT macros return without a value, which a
    // lambda returning a curve cannot do.
    auto read = [](const char* text) {
        engine::ClipCurve curve;
        std::string error;
        EXPECT_TRUE(engine::ClipCurve::FromJson(nlohmann::json::parse(text), "c", curve, error)) << error;
        return curve;
    };
    const ClipCurve clamp = read(R"({"property": "localPosition.x", "keys": [[1, 10], [3, 30]]})");
    const ClipCurve loop = read(R"({"property": "localPosition.x", "keys": [[1, 10], [3, 30]], "wrap": "Loop"})");
    struct Case {
        float time, clamp, loop;
    };
    // The keys span 1 s to 3 s, a period of 2 s, rising 10 per second. Looping, 3.5 is 2.5 past
    // the first key, which wraps to 0.5 and gives 15; 6 is 5 past it, wraps to 1 and gives 20. The
    // last key's own time still gives 30, and time 0, before the first key, is held at 10 even by
    // the looping curve.
    const Case cases[] = {{0, 10, 10}, {1, 10, 10}, {1.5f, 15, 15}, {2, 20, 20}, {3, 30, 30}, {3.5f, 30, 15},
                          {6, 30, 20}};
    for (const Case& c : cases) {
        EXPECT_NEAR(clamp.Evaluate(c.time), c.clamp, 1e-4f) << c.time;
        EXPECT_NEAR(loop.Evaluate(c.time), c.loop, 1e-4f) << c.time;
    }
    // The two extra numbers of each key are its tangents, here 0. Without them the curve would be
    // a straight line and give exactly 0.5 at 0.5 s.
    const ClipCurve eased = read(R"({"property": "localPosition.x", "keys": [[0, 0, 0, 0], [2, 2, 0, 0]]})");
    EXPECT_LT(eased.Evaluate(0.5f), 0.5f) << "keys with their tangents keep them: flat ends ease in";
}

} // namespace
