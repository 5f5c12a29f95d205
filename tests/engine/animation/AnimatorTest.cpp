// The animator: triggers and conditions leading through states, clips and their ends, exit times,
// blends, Play, very high speeds, enabling, and bad names.

#include "tests/engine/animation/AnimatorTestSupport.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using animtest::ClipName;
using animtest::Controller;
using animtest::Journal;
using animtest::MakeAnimator;

namespace {

// A machine: a trigger starts a clip that runs into a loop, a second trigger
// ends the loop with a clip that runs out into a state without a clip.
const char* kMachine = R"({
  "parameters": [{"name": "SwitchOn", "type": "Trigger"}, {"name": "SwitchOff", "type": "Trigger"}],
  "clips": [{"name": "SpinUp", "length": 0.5}, {"name": "SpinLoop", "length": 1, "loop": true},
            {"name": "SpinDown", "length": 0.5}],
  "layers": [{"name": "Base Layer", "defaultState": "Off",
    "states": [{"name": "Off", "behaviours": ["Recorder"]},
               {"name": "Start", "clip": "SpinUp", "behaviours": ["Recorder"]},
               {"name": "Loop", "clip": "SpinLoop", "behaviours": ["Recorder"]},
               {"name": "End", "clip": "SpinDown", "behaviours": ["Recorder"]},
               {"name": "Done", "behaviours": ["Recorder"]}],
    "transitions": [
      {"from": "Off", "to": "Start", "conditions": [{"parameter": "SwitchOn", "mode": "If"}]},
      {"from": "Start", "to": "Loop", "hasExitTime": true, "exitTime": 1},
      {"from": "Loop", "to": "End", "conditions": [{"parameter": "SwitchOff", "mode": "If"}]},
      {"from": "End", "to": "Done", "hasExitTime": true, "exitTime": 1}]}]})";

constexpr float kFrame = 1.0f / 60.0f;

class AnimatorTest : public brisal::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
};

TEST_F(AnimatorTest, TriggerLeadsThroughClipsToAStateWithoutClip) {
    Animator* a = MakeAnimator(Controller(kMachine));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Off"));
    EXPECT_TRUE(a->GetCurrentAnimatorClipInfo(0).empty()) << "the default state has no clip";

    a->SetTrigger("SwitchOn");
    Frames(1);
    EXPECT_EQ(ClipName(*a), "SpinUp");
    EXPECT_FALSE(a->GetBool("SwitchOn")) << "the transition consumed its trigger";
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, kFrame / 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.5f);

    Frames(28); // 29 frames: just short of the clip's end
    EXPECT_EQ(ClipName(*a), "SpinUp");
    Frames(3); // 32 frames: the time past the exit carries into the loop
    EXPECT_EQ(ClipName(*a), "SpinLoop");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 32 * kFrame - 0.5f, 1e-4);

    Frames(120); // the loop goes on by itself
    EXPECT_EQ(ClipName(*a), "SpinLoop");
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f);

    a->SetTrigger("SwitchOff");
    EXPECT_TRUE(Eng().RunUntil([&] { return a->GetCurrentAnimatorClipInfo(0).empty(); }, 60));
    AnimatorStateInfo done = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(done.IsName("Done"));
    EXPECT_TRUE(done.IsName("Base Layer.Done"));
    EXPECT_FALSE(done.IsName("End"));
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"enter:Off", "exit:Off", "enter:Start", "exit:Start", "enter:Loop",
                                        "exit:Loop", "enter:End", "exit:End", "enter:Done"}));
}

TEST_F(AnimatorTest, HighSpeedRunsAChainToItsEndInOneFrameEnteringEveryState) {
    Animator* a = MakeAnimator(Controller(kMachine));
    a->speed = 10000;
    a->SetTrigger("SwitchOn");
    a->SetTrigger("SwitchOff");
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Done"));
    EXPECT_EQ(Journal().size(), 9u);
    EXPECT_EQ(Journal().back(), "enter:Done");
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

TEST_F(AnimatorTest, HighSpeedOnACircleOfStatesEndsTheFrameAndWarnsOnce) {
    Animator* a = MakeAnimator(Controller(R"({"layers": [{"states": [
        {"name": "A", "clip": {"name": "a", "length": 1}, "behaviours": ["Recorder"]},
        {"name": "B", "clip": {"name": "b", "length": 1}}],
      "transitions": [{"from": "A", "to": "B", "hasExitTime": true},
                      {"from": "B", "to": "A", "hasExitTime": true}]}]})"));
    a->speed = 10000; // 166 s of animation per frame: 166 transitions wanted
    Frames(3);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "transitions in one frame"), 1);
    // Each frame enters A at most half of the cap (it alternates with B), plus the first entry.
    EXPECT_LE(Journal().size(), 3u * AnimatorLayerPlayer::kMaxTransitionsPerStep + 1);
}

struct ConditionCase {
    const char* type;
    const char* mode;
    float threshold;
    float value; // set as the parameter's type
    bool moves;
};

TEST_F(AnimatorTest, ConditionModesCompareParametersWithThresholds) {
    const ConditionCase cases[] = {
        {"Float", "Greater", 0.5f, 0.6f, true},
        {"Float", "Greater", 0.5f, 0.5f, false},
        {"Float", "Less", 0.5f, 0.4f, true},
        {"Float", "Less", 0.5f, 0.5f, false},
        {"Int", "Greater", 2, 3, true},
        {"Int", "Less", 2, 2, false},
        {"Int", "Equals", 2, 2, true},
        {"Int", "Equals", 2, 3, false},
        {"Int", "NotEqual", 2, 3, true},
        {"Int", "NotEqual", 2, 2, false},
        {"Bool", "If", 0, 1, true},
        {"Bool", "If", 0, 0, false},
        {"Bool", "IfNot", 0, 0, true},
        {"Bool", "IfNot", 0, 1, false},
    };
    for (const ConditionCase& c : cases) {
        nlohmann::json data = {
            {"parameters", {{{"name", "P"}, {"type", c.type}}}},
            {"layers",
             {{{"states", {{{"name", "A"}}, {{"name", "B"}}}},
               {"transitions",
                {{{"from", "A"},
                  {"to", "B"},
                  {"conditions", {{{"parameter", "P"}, {"mode", c.mode}, {"threshold", c.threshold}}}}}}}}}}};
        Animator* a = MakeAnimator(Controller(data.dump()));
        std::string type = c.type;
        if (type == "Float")
            a->SetFloat("P", c.value);
        else if (type == "Int")
            a->SetInteger("P", static_cast<int>(c.value));
        else
            a->SetBool("P", c.value != 0);
        Frames(1);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("B"), c.moves)
            << c.type << " " << c.mode << " " << c.threshold << " with " << c.value;
    }
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

TEST_F(AnimatorTest, AnyStateAndExitTransitions) {
    Animator* a = MakeAnimator(Controller(R"({
      "parameters": [{"name": "Stunned", "type": "Bool"}, {"name": "Hit", "type": "Trigger"}],
      "layers": [{"defaultState": "Idle", "states": [
          {"name": "Idle", "clip": {"name": "idle", "length": 1, "loop": true}},
          {"name": "Hurt", "clip": {"name": "hurt", "length": 0.5}, "behaviours": ["Recorder"]},
          {"name": "Dazed", "clip": {"name": "dazed", "length": 1, "loop": true},
           "behaviours": ["Recorder"]}],
        "transitions": [
          {"from": "Any", "to": "Hurt", "conditions": [{"parameter": "Hit", "mode": "If"}]},
          {"from": "Any", "to": "Dazed", "conditions": [{"parameter": "Stunned", "mode": "If"}]},
          {"from": "Hurt", "to": "Exit", "hasExitTime": true}]}]})"));
    a->SetTrigger("Hit");
    Frames(1);
    EXPECT_EQ(ClipName(*a), "hurt");
    Frames(30);
    EXPECT_EQ(ClipName(*a), "idle") << "the exit leads back to the default state";

    // An any-state transition on a bool that stays true does not restart its own state.
    a->SetBool("Stunned", true);
    Frames(20);
    EXPECT_EQ(ClipName(*a), "dazed");
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "enter:Dazed"), 1);
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f);
}

TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopWaitsForTheNextPass) {
    Animator* a = MakeAnimator(Controller(R"({
      "parameters": [{"name": "Go", "type": "Trigger"}],
      "layers": [{"states": [{"name": "Loop", "clip": {"name": "loop", "length": 1, "loop": true}},
                             {"name": "Next", "clip": {"name": "next", "length": 1}}],
        "transitions": [{"from": "Loop", "to": "Next", "hasExitTime": true, "exitTime": 0.5,
                         "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})"));
    Frames(42); // 0.7 of the first pass: its 0.5 has gone by
    a->SetTrigger("Go");
    Frames(40); // 1.37
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
    EXPECT_TRUE(a->GetBool("Go")) << "the trigger waits, unconsumed";
    Frames(10); // 1.53
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Next"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 92 * kFrame - 1.5f, 1e-3);
}

// A layer whose transitions all fail their conditions stops testing them until a parameter or its
// state changes; every kind of change must reach it at the next step.
TEST_F(AnimatorTest, ALayerWaitingOnConditionsSeesEveryChange) {
    Animator* a = MakeAnimator(Controller(R"({
      "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Mode", "type": "Int"},
                     {"name": "Ready", "type": "Bool"}, {"name": "Go", "type": "Trigger"}],
      "layers": [{"defaultState": "Idle", "states": [
          {"name": "Idle"}, {"name": "Walk", "clip": {"name": "walk", "length": 1}},
          {"name": "Run", "clip": {"name": "run", "length": 1, "loop": true}}, {"name": "Sit"},
          {"name": "Jump"}],
        "transitions": [
          {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.5}]},
          {"from": "Walk", "to": "Run", "hasExitTime": true, "exitTime": 0.5,
           "conditions": [{"parameter": "Ready", "mode": "If"}]},
          {"from": "Run", "to": "Sit", "conditions": [{"parameter": "Mode", "mode": "Equals", "threshold": 2}]},
          {"from": "Any", "to": "Jump", "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})"));
    Frames(6);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 6 * kFrame, 1e-4)
        << "the clock runs on while the layer waits";
    struct Step {
        const char* name;
        std::function<void()> change;
        int frames;
        const char* state;
    };
    const Step steps[] = {
        {"a float that changes yet stays below its threshold", [&] { a->SetFloat("Speed", 0.3f); }, 1, "Idle"},
        {"the same value written again", [&] { a->SetFloat("Speed", 0.3f); }, 1, "Idle"},
        {"the float passes its threshold", [&] { a->SetFloat("Speed", 0.9f); }, 1, "Walk"},
        {"the exit time goes by while the bool is false", [] {}, 40, "Walk"},
        {"the bool comes true after the exit time", [&] { a->SetBool("Ready", true); }, 1, "Run"},
        {"an int other than the one waited for", [&] { a->SetInteger("Mode", 1); }, 1, "Run"},
        {"the int waited for", [&] { a->SetInteger("Mode", 2); }, 1, "Sit"},
        {"a trigger of an any-state transition", [&] { a->SetTrigger("Go"); }, 1, "Jump"},
        {"Play while nothing can be taken",
         [&] {
             a->SetInteger("Mode", 0);
             a->Play("Run");
         },
         1, "Run"},
        {"the state played waits on a parameter set before", [&] { a->SetInteger("Mode", 2); }, 1, "Sit"},
        {"a rebind starts over with the defaults", [&] { a->Rebind(); }, 1, "Idle"},
    };
    for (const Step& step : steps) {
        step.change();
        Frames(step.frames);
        EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName(step.state)) << step.name;
    }
}

TEST_F(AnimatorTest, ABlendKeepsTheSourceCurrentUntilItEnds) {
    Animator* a = MakeAnimator(Controller(R"({
      "parameters": [{"name": "Go", "type": "Trigger"}],
      "layers": [{"states": [{"name": "A", "clip": {"name": "a", "length": 2, "loop": true}},
                             {"name": "B", "clip": {"name": "b", "length": 2, "loop": true}}],
        "transitions": [{"from": "A", "to": "B", "duration": 0.25,
                         "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})"));
    a->SetTrigger("Go");
    Frames(10);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(ClipName(*a), "a");
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
    EXPECT_EQ(a->GetNextAnimatorClipInfo(0).at(0).clip->name(), "b");
    Frames(6);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(ClipName(*a), "b");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 16 * kFrame / 2, 1e-4);
    EXPECT_TRUE(a->GetNextAnimatorClipInfo(0).empty());
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalizedTime) {
    Animator* a = MakeAnimator(Controller(kMachine));
    a->Play("Loop", 0, 0.25f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Off")) << "Play takes effect at the next step";
    Frames(1);
    EXPECT_EQ(ClipName(*a), "SpinLoop");
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f + kFrame, 1e-4);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"enter:Loop"})) << "the default state was never entered";

    a->Play("Loop"); // already playing: no restart
    Frames(1);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f + 2 * kFrame, 1e-4);
    a->Play("Loop", -1, 0); // an explicit time restarts it
    Frames(1);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, kFrame, 1e-4);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"enter:Loop", "exit:Loop", "enter:Loop"}));
}

TEST_F(AnimatorTest, SpeedScalesTimeAndZeroHoldsIt) {
    Animator* a = MakeAnimator(Controller(kMachine));
    a->Play("Loop", 0, 0);
    a->speed = 2;
    Frames(6);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2 * 6 * kFrame, 1e-4);
    a->speed = 0;
    Frames(6);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2 * 6 * kFrame, 1e-4);
    Time::SetTimeScale(0);
    a->speed = 1;
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    Frames(6);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3 * 6 * kFrame, 1e-4);
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndStartsOverWhenEnabledUnlessKeepingState) {
    for (bool keep : {false, true}) {
        Animator* a = MakeAnimator(Controller(kMachine));
        a->keepAnimatorStateOnDisable = keep;
        a->Play("Loop", 0, 0);
        Frames(3);
        a->SetEnabled(false);
        float held = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
        Frames(5);
        EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, held);
        a->SetEnabled(true);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"), keep) << "keep " << keep;
        a->gameObject()->SetActive(false);
        a->gameObject()->SetActive(true);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"), keep) << "keep " << keep;
    }
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceEachAndChangeNothing) {
    Animator* a = MakeAnimator(Controller(kMachine), "Gate");
    a->SetTrigger("Opne");
    a->SetTrigger("Opne");
    EXPECT_EQ(a->GetInteger("Opne"), 0);
    a->Play("Missing");
    a->Play("Missing", 0, 0.5f);
    a->SetFloat("SwitchOn", 1); // a trigger, not a float
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(3).name, Name());
    Frames(2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Off"));
    EXPECT_EQ(log_.Count(LogLevel::Warning, "'Opne' does not exist"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "state 'Missing' does not exist"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "'SwitchOn' is a Trigger, not a Float"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "layer 3"), 1);
    EXPECT_EQ(log_.Count(LogLevel::Warning, "[Animator] 'Gate'"), 4);
}

TEST_F(AnimatorTest, NoControllerPlaysNothing) {
    GameObject* g = GameObject::Create("Empty");
    Animator* a = g->AddComponent<Animator>();
    Frames(2);
    EXPECT_TRUE(a->GetCurrentAnimatorClipInfo(0).empty());
    EXPECT_EQ(a->layerCount(), 0);
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsName(""));
}

TEST_F(AnimatorTest, ScriptsCanDestroyTheAnimatorFromAStateCallback) {
    // A behaviour that destroys its animator's object at once on entering a state.
    struct Destroyer : StateMachineBehaviour {
        void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
            DestroyImmediate(animator.gameObject());
        }
    };
    StateMachineBehaviour::Register("TestDestroyer", [] { return std::make_unique<Destroyer>(); });
    Animator* a = MakeAnimator(Controller(R"({"parameters": [{"name": "Go", "type": "Trigger"}],
      "layers": [{"states": [{"name": "A"}, {"name": "B", "behaviours": ["TestDestroyer", "Recorder"]}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]}]}]})"));
    Ref<Animator> ref(a);
    a->SetTrigger("Go");
    Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Journal().empty()) << "nothing more is told once the animator is gone";
}

} // namespace
