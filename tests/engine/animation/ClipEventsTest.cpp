// Clip events: called by name on the animator's object with their argument, dropped silently when
// nothing answers, added at run time to a shared clip, and bounded at very high speeds.

#include "tests/engine/animation/AnimatorTestSupport.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "tests/support/BothReadings.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace engine;
using animtest::Controller;
using animtest::EventReceiver;
using animtest::MakeAnimator;

namespace {

const char* kPecking = R"({
  "clips": [{"name": "Peck", "length": 1, "loop": true, "events": [
      {"time": 0, "function": "OnStep"},
      {"time": 0.1, "function": "OnPlaySFX", "stringParameter": "Peck"},
      {"time": 0.5, "function": "OnFlap", "floatParameter": 1.5},
      {"time": 0.6, "function": "OnCount", "intParameter": 7},
      {"time": 0.9, "function": "NobodyAnswers", "stringParameter": "x"}]}],
  "layers": [{"states": [{"name": "Peck", "clip": "Peck"}]}]})";

class ClipEventsTest : public brisal::test::EngineTest {};

TEST_F(ClipEventsTest, EventsCallHandlersWithTheirArgumentEachPass) {
    Animator* a = MakeAnimator(Controller(kPecking), "Woodpecker");
    auto* receiver = a->gameObject()->AddComponent<EventReceiver>();
    Frames(59); // nearly one whole pass
    EXPECT_EQ(receiver->calls,
              (std::vector<std::string>{"OnStep", "OnPlaySFX(Peck)", "OnFlap(1.5)", "OnCount(7)"}));
    Frames(60);
    EXPECT_EQ(receiver->Count("OnPlaySFX(Peck)"), 2);
    EXPECT_EQ(receiver->Count("OnStep"), 2) << "an event at 0 fires at the start of every pass";
    EXPECT_TRUE(log_.Lines().empty()) << "an event nobody answers is dropped silently";
}

TEST_F(ClipEventsTest, EventsAddedToASharedClipFireOnEveryAnimatorPlayingIt) {
    auto controller = Controller(kPecking);
    Animator* first = MakeAnimator(controller, "First");
    Animator* second = MakeAnimator(controller, "Second");
    auto* r1 = first->gameObject()->AddComponent<EventReceiver>();
    auto* r2 = second->gameObject()->AddComponent<EventReceiver>();

    ASSERT_EQ(controller->animationClips().size(), 1u);
    const std::shared_ptr<AnimationClip>& peck = controller->animationClips().front();
    EXPECT_EQ(peck->name(), "Peck");
    EXPECT_FALSE(peck->HasEventAt(0.3f));
    AnimationEvent added;
    added.time = 0.3f;
    added.functionName = "OnPlaySFX";
    added.stringParameter = "Drum";
    peck->AddEvent(added);
    EXPECT_TRUE(peck->HasEventAt(0.3f));
    EXPECT_EQ(first->GetCurrentAnimatorClipInfo(0).front().clip->events().size(), 6u);

    Frames(60);
    EXPECT_EQ(r1->Count("OnPlaySFX(Drum)"), 1);
    EXPECT_EQ(r2->Count("OnPlaySFX(Drum)"), 1);
}

// A state whose clip has no events and whose transitions cannot be taken only runs its clock on;
// an event added to its clip meanwhile must still fire when the clock passes it.
TEST_F(ClipEventsTest, AnEventAddedToTheClipOfAStateThatOnlyRunsItsClockFires) {
    Animator* a = MakeAnimator(Controller(R"({
      "clips": [{"name": "Sway", "length": 1, "loop": true}],
      "layers": [{"states": [{"name": "Sway", "clip": "Sway"}]}]})"));
    auto* receiver = a->gameObject()->AddComponent<EventReceiver>();
    Frames(30); // the state has stood alone for half a pass
    AnimationEvent step;
    step.time = 0.75f;
    step.functionName = "OnStep";
    a->GetCurrentAnimatorClipInfo(0).front().clip->AddEvent(step);
    Frames(14); // up to 44/60 of the pass: short of the event
    EXPECT_EQ(receiver->Count("OnStep"), 0);
    Frames(2);
    EXPECT_EQ(receiver->Count("OnStep"), 1) << "the pass crossed 0.75 s";
    Frames(60);
    EXPECT_EQ(receiver->Count("OnStep"), 2) << "and fires again on the next pass";
}

// An animator whose one layer only runs its clock on skips the full step; its clock must be the
// full step's to the bit. A second layer playing a clip with an event makes the other animator
// take the full step for both its layers.
TEST_F(ClipEventsTest, AClockRunOnAloneKeepsTheFullStepsSums) {
    const char* sway = R"({"name": "Sway", "states": [{"name": "Sway", "speed": 1.37, "clip":
        {"name": "Sway", "length": 0.9, "loop": true}}]})";
    const char* ticking = R"({"name": "Tick", "states": [{"name": "Tick", "clip": {"name": "Tick",
        "length": 1, "loop": true, "events": [{"time": 0.5, "function": "OnStep"}]}}]})";
    Animator* alone = MakeAnimator(Controller(std::string(R"({"layers": [)") + sway + "]}"));
    Animator* stepped = MakeAnimator(Controller(std::string(R"({"layers": [)") + sway + ", " + ticking + "]}"));
    stepped->gameObject()->AddComponent<EventReceiver>();
    alone->speed = stepped->speed = 0.83f;
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        ASSERT_EQ(alone->GetCurrentAnimatorStateInfo(0).normalizedTime,
                  stepped->GetCurrentAnimatorStateInfo(0).normalizedTime)
            << frame;
    }
    EXPECT_GT(alone->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f);
}

TEST_F(ClipEventsTest, AHugeStepFiresEachEventOncePerFrame) {
    Animator* a = MakeAnimator(Controller(kPecking));
    auto* receiver = a->gameObject()->AddComponent<EventReceiver>();
    a->speed = 10000; // about 166 passes per frame
    Frames(2);
    // Every event of the clip once per frame, wherever in the pass each frame ends.
    EXPECT_EQ(receiver->Count("OnPlaySFX(Peck)"), 2);
    EXPECT_EQ(receiver->Count("OnFlap(1.5)"), 2);
    EXPECT_EQ(receiver->Count("OnCount(7)"), 2);
    EXPECT_EQ(receiver->Count("OnStep"), 2);
}

TEST_F(ClipEventsTest, EventsOfAClipThatDoesNotLoopFireOnceAndStopAtItsEnd) {
    Animator* a = MakeAnimator(Controller(R"({"layers": [{"states": [{"name": "Once", "clip":
        {"name": "Once", "length": 0.5, "events": [{"time": 0.5, "function": "OnStep"},
                                                    {"time": 0.7, "function": "OnFlap"}]}}]}]})"));
    auto* receiver = a->gameObject()->AddComponent<EventReceiver>();
    Frames(120);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"OnStep"})) << "events past the end never fire";
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.9f) << "normalized time keeps counting";
}

TEST_F(ClipEventsTest, InactiveObjectsAndDisabledAnimatorsFireNothing) {
    Animator* a = MakeAnimator(Controller(kPecking));
    auto* receiver = a->gameObject()->AddComponent<EventReceiver>();
    a->SetEnabled(false);
    Frames(60);
    a->SetEnabled(true);
    a->gameObject()->SetActive(false);
    Frames(60);
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(ClipEventsTest, BadEventDataIsRefusedWithTheField) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"loop": true})", "length: missing"},
        {R"({"length": -1})", "length: expected seconds"},
        {R"({"length": 1, "events": [{"time": 0.2}]})", "events[0].function: missing"},
        {R"({"length": 1, "events": [{"time": "soon", "function": "F"}]})",
         "events[0].time: expected a number"},
        {R"({"length": 1, "events": {"time": 1}})", "events: expected an array"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
        brisal::test::ExpectSameBothWays(c.json, [](const DataValue& data) {
            std::string why;
            AnimationClip::FromJson(data, why);
            return why;
        });
    }
}

} // namespace
