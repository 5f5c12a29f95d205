// What the module order gives: the window's events reach the input of their own frame, the render
// pass sees the poses the animators sampled that frame, the window draws the pass of its own frame;
// the game's modules come first, and only the optional slots can be provided.

#include "tests/engine/animation/AnimatorTestSupport.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using ::testing::ElementsAre;

namespace brisal::test {
namespace {

// A module of this file that runs `poll` and `render` at its hooks, made only while a test of it
// asks (the slots it is put in stay filled for the rest of the process).
class TaggedModule final : public EngineModule {
public:
    explicit TaggedModule(std::string name) : tag(std::move(name)) {}
    void PollInput() override {
        if (poll)
            poll();
    }
    void Render() override {
        if (render)
            render();
    }
    std::string tag;
    std::function<void()> poll;
    std::function<void()> render;
};
bool makeTagged = false;
Engine::ModuleFactory Tagged(std::string tag, std::function<void()> poll = {},
                             std::function<void()> render = {}) {
    return [=](Engine&) -> std::unique_ptr<EngineModule> {
        if (!makeTagged)
            return nullptr;
        auto module = std::make_unique<TaggedModule>(tag);
        module->poll = poll;
        module->render = render;
        return module;
    };
}

/// Writes down, each frame in its Update, whether Space went down.
class SpaceWatcher : public Behaviour {
    ENGINE_COMPONENT(SpaceWatcher, Behaviour)
public:
    std::vector<bool> downs;
    void Update() override { downs.push_back(Input::GetKeyDown(KeyCode::Space)); }
};
ENGINE_REGISTER_COMPONENT(SpaceWatcher)

class ModuleOrderTest : public EngineTest {
protected:
    void TearDown() override {
        makeTagged = false;
        EngineTest::TearDown();
    }
    /// The tags of the tagged modules in the engine's list, in order.
    std::vector<std::string> Tags() {
        std::vector<std::string> tags;
        for (const auto& module : Eng().Modules())
            if (auto* tagged = dynamic_cast<const TaggedModule*>(module.get()))
                tags.push_back(tagged->tag);
        return tags;
    }
};

TEST_F(ModuleOrderTest, AKeyTheWindowsEventsGiveIsDownInTheUpdateOfThatFrame) {
    int polls = 0;
    EXPECT_TRUE(Engine::ProvideModule("events", Tagged("events", [&polls] {
                                          if (++polls == 2)
                                              InputModule::Current().PressKey(KeyCode::Space);
                                      })));
    makeTagged = true;
    MakeEngine({});
    auto* watcher = GameObject::Create("Watcher")->AddComponent<SpaceWatcher>();
    Frames(3);
    // The watcher's first Update is in the first frame, the key's event in the second.
    EXPECT_THAT(watcher->downs, ElementsAre(false, true, false));
}

TEST_F(ModuleOrderTest, TheWindowDrawsTheRenderPassOfItsOwnFrame) {
    std::vector<int> passesSeen;
    EXPECT_TRUE(Engine::ProvideModule("window", Tagged("window", {}, [&passesSeen] {
                                          passesSeen.push_back(RenderWorld::Get().frameCount());
                                      })));
    makeTagged = true;
    MakeEngine({});
    Frames(3);
    EXPECT_THAT(passesSeen, ElementsAre(1, 2, 3));
}

TEST_F(ModuleOrderTest, TheRenderPassSeesThePoseTheAnimatorSampledThatFrame) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>()->farClipPlane = 100.0f;
    // The cube stands in view; from its first sampled frame the clip holds it far to the left.
    Animator* animator = animtest::MakeAnimator(animtest::Controller(R"({
      "clips": [{"name": "Away", "length": 1, "curves": [
        {"path": "Cube", "property": "localPosition.x", "keys": [[0, -50], [1, -50]]}]}],
      "layers": [{"states": [{"name": "Away", "clip": "Away"}]}]})"));
    GameObject* cube = GameObject::Create("Cube");
    cube->transform()->SetParent(animator->transform(), false);
    cube->transform()->SetLocalPosition({0, 0, 10});
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    cube->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = cube->AddComponent<MeshRenderer>();
    Frames(1);
    EXPECT_FLOAT_EQ(cube->transform()->position().x, -50.0f);
    EXPECT_FALSE(renderer->isVisible()) << "the pass looked before the animator moved the cube";
}

TEST_F(ModuleOrderTest, GameModulesComeFirstInTheOrderAddedAndTheWindowLast) {
    Engine::AddGameModule("ModuleOrderTest first", Tagged("first"));
    Engine::AddGameModule("ModuleOrderTest second", Tagged("second"));
    Engine::AddGameModule("ModuleOrderTest first", Tagged("first, again")); // replaced in its place
    EXPECT_TRUE(Engine::ProvideModule("window", Tagged("window")));
    EXPECT_TRUE(Engine::ProvideModule("events", Tagged("events")));
    makeTagged = true;
    MakeEngine({});
    EXPECT_THAT(Tags(), ElementsAre("first, again", "second", "events", "window"));
    const auto& modules = Eng().Modules();
    const auto place = [&modules](const std::function<bool(const EngineModule&)>& is) {
        for (size_t i = 0; i < modules.size(); ++i)
            if (is(*modules[i]))
                return i;
        return modules.size();
    };
    const auto tagged = [&place](const char* tag) {
        return place([tag](const EngineModule& m) {
            auto* t = dynamic_cast<const TaggedModule*>(&m);
            return t && t->tag == tag;
        });
    };
    const size_t firstPlatform =
        place([](const EngineModule& m) { return dynamic_cast<const InputModule*>(&m); });
    EXPECT_LT(tagged("second"), firstPlatform) << "the game's modules poll before the platform's";
    EXPECT_EQ(tagged("window"), modules.size() - 1);
}

TEST_F(ModuleOrderTest, OnlyTheOptionalSlotsCanBeProvided) {
    for (const char* slot : {"render", "game", "renderer"}) {
        log_.Clear();
        EXPECT_FALSE(Engine::ProvideModule(slot, Tagged(slot))) << slot;
        EXPECT_EQ(log_.Count(LogLevel::Error, "is not an optional module slot"), 1) << slot;
    }
    makeTagged = true;
    MakeEngine({});
    // (Modules another test of this file put in their slots may be there too.)
    EXPECT_THAT(Tags(),
                ::testing::Not(::testing::AnyOf(::testing::Contains("render"), ::testing::Contains("game"),
                                                ::testing::Contains("renderer"))));
}

} // namespace
} // namespace brisal::test
