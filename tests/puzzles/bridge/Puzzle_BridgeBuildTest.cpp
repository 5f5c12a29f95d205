// The bridge pillars: press sequences and the levels they leave, the clamping at 0 and 4, the
// solved bridge saved and loaded at its height with its buttons off, and the heights no sequence
// reaches reported at load.

#include "abilities/markers/ReduzeAbility_Object.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "puzzles/bridge/Puzzle_BridgeBuild.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace brisal::test {
namespace {

// Builds bridge puzzles in code, presses their buttons and compares the pillars' levels and
// positions with what is expected. Bridge() puts a whole puzzle together, activates it and runs
// one frame, so the test receives a bridge that has already started and loaded. Press() then calls
// the activation handler directly with a button's own component, without Reduze or an ability.
// Progress goes to the save store under the UniqueID string, so a solved bridge that is destroyed
// and built again under the same name comes back solved.
class Puzzle_BridgeBuildTest : public EngineTest {
protected:
    Puzzle_BridgeBuild* Bridge(const std::string& name, int height = 3, float tween = 0.5f) {
        engine::GameObject* object = engine::GameObject::Create(name);
        // The object stays inactive until its fields are filled, so the puzzle starts with its
        // height, marks, pillars and buttons in place.
        object->SetActive(false);
        auto* bridge = object->AddComponent<Puzzle_BridgeBuild>();
        bridge->CompleteHeight = height;
        bridge->TweenTime = tween;
        // The three arrays run in parallel: index p picks the marks, the pillar and the button of
        // the same pillar.
        std::vector<engine::Ref<engine::GameObject>>* steps[] = {&bridge->Bridge1Steps, &bridge->Bridge2Steps,
                                                                 &bridge->Bridge3Steps};
        engine::Ref<engine::GameObject>* parts[] = {&bridge->BridgePart1, &bridge->BridgePart2, &bridge->BridgePart3};
        engine::Ref<ReduzeAbility_Object>* buttons[] = {&bridge->Activator1, &bridge->Activator2, &bridge->Activator3};
        for (int p = 0; p < 3; ++p) {
            for (int level = 0; level < 5; ++level) {
                engine::GameObject* mark = engine::GameObject::Create("Step");
                // Level n lies at y = n, so a pillar's height can be compared with its level
                // number directly.
                mark->transform()->SetPosition({float(p) * 4, float(level), 0});
                steps[p]->push_back(mark);
            }
            *parts[p] = engine::GameObject::Create("Pillar");
            engine::GameObject* button = engine::GameObject::Create("Button");
            *buttons[p] = button->AddComponent<ReduzeAbility_Object>();
            // Colliders are added in pillar order, so StampButtons[0] belongs to Activator1.
            bridge->StampButtons.push_back(button->AddComponent<engine::SphereCollider>());
        }
        bridge->NavmeshCarve = engine::GameObject::Create("Carve");
        object->SetActive(true);
        Frames(1);
        return bridge;
    }
    // Buttons are numbered from 1 as in the press strings; `button` must be 1 to 3, since it
    // indexes the array unchecked.
    static void Press(Puzzle_BridgeBuild* bridge, int button) {
        ReduzeAbility_Object* sources[] = {bridge->Activator1.Get(), bridge->Activator2.Get(), bridge->Activator3.Get()};
        bridge->OnActivateObject(sources[button - 1]);
    }
    static std::array<int, 3> Levels(const Puzzle_BridgeBuild* b) { return {b->location1, b->location2, b->location3}; }
};

TEST_F(Puzzle_BridgeBuildTest, PressSequencesMoveThePillarsByTheirPatternClampedToTheLevels) {
    struct Case {
        const char* presses;
        std::array<int, 3> levels;
        bool solved;
    };
    // Presses lower other pillars too: "11" leaves {4, 0, 0}, and two presses of 2 then raise the
    // second pillar to 4 while the first sinks to 2, giving {2, 4, 0}. The bridge is solved when
    // all three stand at the default CompleteHeight of 3.
    const Case cases[] = {
        {"1", {2, 0, 0}, false},
        {"2", {0, 2, 0}, false},
        {"3", {0, 0, 2}, false},
        {"11", {4, 0, 0}, false},
        {"111", {4, 0, 0}, false}, // clamped at 4 and 0
        {"1122", {2, 4, 0}, false},
        {"11221323", {3, 3, 3}, true},
        {"x", {0, 0, 0}, false}, // a source that is none of the buttons changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        // The save key follows the bridge, so each case gets its own name and cannot start from
        // the progress of another.
        Puzzle_BridgeBuild* bridge = Bridge(std::string("Bridge") + c.presses);
        for (const char* p = c.presses; *p; ++p) {
            if (*p == 'x')
                bridge->OnActivateObject(nullptr);
            else
                Press(bridge, *p - '0');
            // Longer than the 0.5 s tween, so each pillar has come to rest before the next press
            // and before its position is read.
            Eng().RunSeconds(0.6);
        }
        EXPECT_EQ(Levels(bridge), c.levels);
        EXPECT_EQ(bridge->OnCheckCompleted(), c.solved);
        EXPECT_EQ(bridge->NavmeshCarve->activeSelf(), !c.solved);
        EXPECT_EQ(bridge->StampButtons[0]->enabled(), !c.solved);
        // A tween stops at its last frame, within a frame's step of the marks.
        EXPECT_NEAR(bridge->BridgePart1->transform()->position().y, float(c.levels[0]), 0.1f);
        EXPECT_NEAR(bridge->BridgePart3->transform()->position().y, float(c.levels[2]), 0.1f);
    }
}

TEST_F(Puzzle_BridgeBuildTest, ASolvedBridgeLoadsAtItsHeightWithItsButtonsOff) {
    Puzzle_BridgeBuild* first = Bridge("Bridge");
    // No frame runs between these presses, so the check below shows that completion follows the
    // levels and does not wait for the pillars to arrive.
    for (int b : {1, 1, 2, 2, 1, 3, 2, 3})
        Press(first, b);
    ASSERT_TRUE(first->OnCheckCompleted());
    const std::string key = UniqueID::GetUniqueString(first);
    // Destroyed at once, so the first bridge is gone before its namesake is created.
    engine::DestroyImmediate(first->gameObject());
    Puzzle_BridgeBuild* again = Bridge("Bridge");
    // With a different key the new bridge would find no save, and the checks below would say
    // nothing about loading.
    ASSERT_EQ(UniqueID::GetUniqueString(again), key);
    EXPECT_TRUE(again->OnCheckCompleted());
    EXPECT_EQ(Levels(again), (std::array<int, 3>{3, 3, 3}));
    // Only one frame has run, far less than the 0.5 s tween, so the pillar must have been placed
    // at its height rather than moved there.
    EXPECT_NEAR(again->BridgePart2->transform()->position().y, 3.0f, 0.01f);
    EXPECT_FALSE(again->NavmeshCarve->activeSelf());
    EXPECT_FALSE(again->StampButtons[1]->enabled());
}

TEST_F(Puzzle_BridgeBuildTest, OnlyHeightsTwoAndThreeCanBeReachedAndOthersAreReportedAtLoad) {
    for (int height = 0; height < 5; ++height)
        EXPECT_EQ(Puzzle_BridgeBuild::Reachable(height), height == 2 || height == 3) << height;
    Bridge("Bridge4", 4);
    Bridge("Bridge2", 2);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "field 'CompleteHeight' is 4"), 1);
    // The wider search also finds just one error, which shows that the bridge of height 2 reported
    // nothing.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "CompleteHeight"), 1);
}

TEST_F(Puzzle_BridgeBuildTest, ATweenTimeOfZeroMovesThePillarsAtOnce) {
    Puzzle_BridgeBuild* bridge = Bridge("Instant", 3, 0);
    Press(bridge, 2);
    // Read without running a frame after the press: the pillar must already stand at level 2.
    EXPECT_NEAR(bridge->BridgePart2->transform()->position().y, 2.0f, 0.01f);
}

} // namespace
} // namespace brisal::test
