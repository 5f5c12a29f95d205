// Controllers and clips as asset files and scene data: loading by path, clips shared by path, the
// animator read from a scene, and one error per fault in a broken controller.

#include "tests/engine/animation/AnimatorTestSupport.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/core/LifeCycle.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/BothReadings.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestPaths.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using namespace engine;
using animtest::ClipName;
using animtest::EventReceiver;

namespace {

class ControllerDataTest : public brisal::test::EngineTest {
protected:
    // The component type must be known before a scene that names it is built. The data path makes
    // names such as "Props/Gate" resolve inside the animation fixtures.
    void SetUp() override {
        RegisterTypes<EventReceiver>(); // named by the fixture scenes
        EngineConfig config;
        config.dataPath = brisal::test::FixtureFolder("animation");
        MakeEngine(config);
    }
};

TEST_F(ControllerDataTest, ControllerAssetPlaysClipsDescribedInPlaceAndByPath) {
    auto gate = Assets::Load<AnimatorController>("Props/Gate");
    ASSERT_TRUE(gate);
    auto opening = Assets::Load<AnimationClip>("Props/GateOpening");
    // One clip is written inside the controller and the other is named by its path; both appear in
    // the one list, the in-place clip first.
    ASSERT_EQ(gate->animationClips().size(), 2u);
    EXPECT_EQ(gate->animationClips()[0]->name(), "GateIdle");
    // This compares pointers, so it holds only if both loads gave the same object. An event or
    // curve added to it would then reach each user of the clip.
    EXPECT_EQ(gate->animationClips()[1], opening) << "a clip named by path is the cached asset";
    EXPECT_EQ(opening->name(), "GateOpening");
    EXPECT_FLOAT_EQ(opening->length(), 2);
    EXPECT_EQ(gate->layers()[0].defaultState, 0);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ControllerDataTest, AnimatorReadFromSceneData) {
    auto objects = nlohmann::json::parse(R"([{"name": "Gate", "components": [
        {"type": "Animator", "controller": "Props/Gate", "speed": 2, "cullingMode": "CullUpdateTransforms"},
        {"type": "EventReceiver"}]}])");
    auto roots = SceneLoader::BuildScene(objects, "gate.json", nullptr);
    ASSERT_EQ(roots.size(), 1u);
    // BuildScene is followed by an explicit activation; no frame has run when the checks below
    // already find the first clip playing.
    Eng().Life().Activate(roots[0]);
    auto* a = roots[0]->GetComponent<Animator>();
    // Stops the test here if either pointer is null, as the lines below dereference them.
    ASSERT_TRUE(a && a->runtimeAnimatorController());
    EXPECT_FLOAT_EQ(a->speed, 2);
    EXPECT_EQ(a->cullingMode, AnimatorCullingMode::CullUpdateTransforms);
    EXPECT_EQ(ClipName(*a), "GateIdle");

    // The trigger is only set here; the state changes in the next frame's step.
    a->SetTrigger("Open");
    Frames(1);
    EXPECT_EQ(ClipName(*a), "GateOpening");
    // At speed 2, 60 frames of 1/60 s advance the clip by 2 s, its whole length.
    Frames(60); // 2 s of clip at speed 2, plus a frame
    // Opened plays no clip, so the clip list is empty and only the state info can tell where the
    // animator is.
    EXPECT_TRUE(a->GetCurrentAnimatorClipInfo(0).empty());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Opened"));
    // The whole list is compared, so the event must have fired exactly once, with nothing else
    // before or after it.
    EXPECT_EQ(roots[0]->GetComponent<EventReceiver>()->calls, (std::vector<std::string>{"OnPlaySFX(Thud)"}));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// The asset files are read where simdjson read them; data made in code is a JSON value. A broken
// controller's faults and a broken clip's error read the same either way.
TEST_F(ControllerDataTest, BrokenFilesReadTheSameInPlaceAsAsJsonValues) {
    // The raw text is read past the asset loader, so that both readers are given the same
    // characters.
    std::ifstream file(brisal::test::FixtureFolder("animation") + "/assets/Props/Broken.json");
    std::stringstream text;
    text << file.rdbuf();
    // What is compared is the logged lines, not the error text: a controller with faults inside
    // still loads, as the EXPECT_TRUE checks, and reports them through the log.
    brisal::test::ExpectSameBothWays(text.str(), [](const DataValue& data) {
        return brisal::test::LinesLoggedBy([&] {
            std::string error;
            EXPECT_TRUE(AnimatorController::FromJson(data, "Props/Broken", error)) << error;
        });
    });

    // Drops what came before, so the two counts below cover the clip's load alone.
    log_.Clear();
    EXPECT_FALSE(Assets::Load<AnimationClip>("Props/BrokenClip"));
    EXPECT_EQ(log_.Count(LogLevel::Error, "Props/BrokenClip.json': events[1].time: expected a number, got \"soon\""),
              1);
    // Together with the count above this shows that the failed load logs that one line and no
    // second, more general one.
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

TEST_F(ControllerDataTest, BrokenControllerLogsEachFaultOnceAndKeepsTheRest) {
    // Unlike the broken clip, a controller with faulty entries loads and leaves out what it cannot
    // use.
    auto broken = Assets::Load<AnimatorController>("Props/Broken");
    ASSERT_TRUE(broken);
    // The indices are places in the file, not in the lists that remain: transitions[3] is named
    // although a single transition is kept.
    const char* faults[] = {
        "parameters[1].name: a parameter named 'Go' already exists",
        "parameters[2].type: unknown parameter type 'Number'",
        "layers[0].states[1].clip: 'Props/NoSuchClip' is neither",
        "layers[0].states[2].name: the layer already has a state named 'A'",
        "layers[0].states[3].behaviours[0]: unknown state behaviour type 'NoSuchBehaviour'",
        "layers[0].defaultState: no state named 'Nowhere'",
        "layers[0].transitions[0].to: no state named 'Z'",
        "layers[0].transitions[1].conditions[0].parameter: unknown parameter 'Missing'; the transition is "
        "left out",
        "layers[0].transitions[2].conditions[0].mode: If does not apply to the Float parameter 'Speed'",
        "layers[0].transitions[3]: a transition needs conditions or an exit time",
    };
    for (const char* fault : faults)
        EXPECT_EQ(log_.Count(LogLevel::Error, std::string("AnimatorController 'Props/Broken', ") + fault), 1)
            << fault;
    // The loop proves each of the ten faults is logged once; this total proves that nothing else
    // is, such as a follow-up error caused by an entry already reported.
    EXPECT_EQ(log_.Count(LogLevel::Error), static_cast<int>(std::size(faults)));

    const AnimatorControllerLayer& layer = broken->layers()[0];
    // These are the entries that survive. The first parameter named 'Go' is among them, as the
    // trigger below still works.
    EXPECT_EQ(layer.states.size(), 3u);
    EXPECT_EQ(layer.transitions.size(), 1u);
    EXPECT_EQ(broken->parameters().size(), 2u);

    GameObject* g = GameObject::Create("Broken");
    auto* a = g->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(broken);
    // The default state 'Nowhere' does not exist, so the animator starts in A instead, and does so
    // when the controller is set, before any frame.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
    // Takes the one transition left, from A to C, to show that the remains still work as a
    // machine.
    a->SetTrigger("Go");
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("C"));
}

TEST_F(ControllerDataTest, ControllerThatIsNotAnObjectOfLayersFailsToLoad) {
    std::string error;
    // A fault in the outer shape is different from a faulty entry: without an array of layers
    // there is nothing to keep, so the result is null and the reason comes back in `error`.
    EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(R"({"layers": {}})"), "x", error));
    EXPECT_EQ(error, "layers: expected an array, got {}");
    EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse(R"({"parameters": []})"), "x", error));
    // The same string is used for both calls; the exact match shows that the second error replaces
    // the first and is not appended to it.
    EXPECT_EQ(error, "layers: missing");
}

} // namespace
