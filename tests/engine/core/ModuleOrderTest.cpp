// The module order Engine.h states, held here as well: a change of order, or a module added
// without a place in it, fails these tests until the statement and the tests change with it.

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputModule.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/services/GameServicesClient.h"
#include "engine/ui/GuiModule.h"
#include "engine/ui/UiModule.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using ::testing::ElementsAre;

namespace brisal::test {
namespace {

TEST(ModuleOrderTest, TheOrderIsTheOneEngineHStates) {
    EXPECT_THAT(Engine::ModuleOrder(),
                ElementsAre("game", "animation", "audio", "cursor", "events", "gameservices", "gui", "input",
                            "navigation", "physics", "render", "ui", "window"));
}

template <class M>
bool Is(const EngineModule& module) {
    return dynamic_cast<const M*>(&module) != nullptr;
}

// A module of this file, made only while a test of it asks (the slots it is put in stay filled for
// the rest of the process).
class TaggedModule final : public EngineModule {
public:
    explicit TaggedModule(std::string name) : tag(std::move(name)) {}
    std::string tag;
};
bool makeTagged = false;
Engine::ModuleFactory Tagged(std::string tag) {
    return [tag](Engine&) { return makeTagged ? std::make_unique<TaggedModule>(tag) : nullptr; };
}

// The platform's modules, in the order an engine without a window makes them after the game's.
struct PlatformModule {
    const char* slot;
    bool (*is)(const EngineModule&);
};
constexpr PlatformModule kHeadless[] = {
    {"animation", &Is<AnimationSystem>},
    {"audio", &Is<AudioMixer>},
    {"cursor", &Is<CursorModule>},
    {"gameservices", &Is<GameServicesClient>},
    {"gui", &Is<GuiModule>},
    {"input", &Is<InputModule>},
    {"navigation", &Is<NavigationWorld>},
    {"physics", &Is<PhysicsWorld>},
    {"render", &Is<RenderWorld>},
    {"ui", &Is<UiModule>},
};

class ModuleOrderEngineTest : public EngineTest {
protected:
    void TearDown() override {
        makeTagged = false;
        EngineTest::TearDown();
    }
    /// The tags of the tagged modules in the engine's list, and where the platform's begin.
    std::vector<std::string> Tags(size_t& platformStart) {
        std::vector<std::string> tags;
        platformStart = Eng().Modules().size();
        for (size_t i = 0; i < Eng().Modules().size(); ++i) {
            if (auto* tagged = dynamic_cast<const TaggedModule*>(Eng().Modules()[i].get()))
                tags.push_back(tagged->tag);
            else if (Is<AnimationSystem>(*Eng().Modules()[i]) && platformStart == Eng().Modules().size())
                platformStart = i;
        }
        return tags;
    }
};

TEST_F(ModuleOrderEngineTest, AHeadlessEngineMakesThePlatformModulesInTheStatedOrderAfterTheGames) {
    const auto& modules = Eng().Modules();
    ASSERT_GE(modules.size(), std::size(kHeadless));
    const size_t games = modules.size() - std::size(kHeadless);
    for (size_t i = 0; i < std::size(kHeadless); ++i)
        EXPECT_TRUE(kHeadless[i].is(*modules[games + i]))
            << "place " << games + i << " should hold " << kHeadless[i].slot;
    for (size_t i = 0; i < games; ++i)
        for (const PlatformModule& platform : kHeadless)
            EXPECT_FALSE(platform.is(*modules[i])) << platform.slot << " is made twice";
}

TEST_F(ModuleOrderEngineTest, GameModulesComeFirstInTheOrderAddedAndOptionalSlotsInTheirPlace) {
    Engine::AddGameModule("ModuleOrderTest first", Tagged("first"));
    Engine::AddGameModule("ModuleOrderTest second", Tagged("second"));
    Engine::AddGameModule("ModuleOrderTest first", Tagged("first, again")); // replaced in its place
    EXPECT_TRUE(Engine::ProvideModule("window", Tagged("window")));
    EXPECT_TRUE(Engine::ProvideModule("events", Tagged("events")));
    makeTagged = true;
    MakeEngine({});
    size_t platformStart = 0;
    EXPECT_THAT(Tags(platformStart), ElementsAre("first, again", "second", "events", "window"));
    const auto& modules = Eng().Modules();
    ASSERT_EQ(modules.size(), platformStart + std::size(kHeadless) + 2);
    // The game's: right before the platform's; "events" after "cursor"; "window" last.
    EXPECT_TRUE(Is<TaggedModule>(*modules[platformStart - 1]));
    EXPECT_TRUE(Is<CursorModule>(*modules[platformStart + 2]));
    EXPECT_EQ(static_cast<const TaggedModule&>(*modules[platformStart + 3]).tag, "events");
    EXPECT_EQ(static_cast<const TaggedModule&>(*modules.back()).tag, "window");
}

TEST_F(ModuleOrderEngineTest, OnlyTheOptionalSlotsCanBeProvided) {
    for (const char* slot : {"render", "game", "renderer"}) {
        log_.Clear();
        EXPECT_FALSE(Engine::ProvideModule(slot, Tagged(slot))) << slot;
        EXPECT_EQ(log_.Count(LogLevel::Error, "is not an optional module slot"), 1) << slot;
    }
    makeTagged = true;
    MakeEngine({});
    size_t platformStart = 0;
    // (Modules another test of this file put in their slots may be there too.)
    EXPECT_THAT(Tags(platformStart),
                ::testing::Not(::testing::AnyOf(::testing::Contains("render"), ::testing::Contains("game"),
                                                ::testing::Contains("renderer"))));
}

} // namespace
} // namespace brisal::test
