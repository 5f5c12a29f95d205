// Rovuza's paths: the obstacle a path switches on for good once Reduze reached it, and the follow
// point trailing Reduze's head (its speeding up, easing back, and its hold at the machines).

#include "abilities/paths/RovuzaOnlyPath.h"
#include "abilities/paths/RovuzaTarget.h"
#include "abilities/scan/ScanableObject.h"
#include "core/save/UniqueID.h"
#include "tests/abilities/AbilityMarkerFixture.h"
#include "tests/support/LogLines.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Builds paths and a follow point in a small scene, drives them with frames, pulse ticks or direct
// calls, and reads back flags, save data and positions. A path must be set up before its first
// frame, since that frame restores a saved completion. Entering the path then completes it, saves
// under its unique key and activates the obstacle. The follow-point tests share a goal 0.75 above
// Reduze's head and steer through the hub's character state, the speed and the distance kept from
// the goal.
class RovuzaOnlyPathTest : public AbilityMarkerTest {
protected:
    /// A path at `at` (in Reduze's reach by default) with a trigger sphere and a box, so that one
    /// pulse tick delivers "TriggerEnter" twice, and its obstacle switched off.
    RovuzaOnlyPath* Path(const engine::Vector3& at = {1, 1, 0}) {
        engine::GameObject* object = engine::GameObject::Create("Ledge");
        object->transform()->SetPosition(at);
        object->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        object->AddComponent<engine::BoxCollider>();
        // Each call overwrites obstacle_, so a test that builds a second path has to destroy the
        // first obstacle beforehand or lose its handle to it.
        obstacle_ = engine::GameObject::Create("LedgeObstacle");
        obstacle_->SetActive(false);
        auto* path = object->AddComponent<RovuzaOnlyPath>();
        path->NavmeshObstacle = obstacle_;
        return path;
    }
    engine::GameObject* obstacle_ = nullptr;
};

TEST_F(RovuzaOnlyPathTest, EnteredTwiceItSavesOnceAndActivatesTheObstacleBothTimes) {
    RovuzaOnlyPath* path = Path();
    Frames(1);
    EXPECT_EQ(path->gameObject()->layer(), 2);
    EXPECT_FALSE(obstacle_->activeSelf());
    const std::string key = UniqueID::GetUniqueString(path);

    // The first delivery saves; clearing the flag shows the second one does not save again.
    path->TriggerEnter(reduze_);
    EXPECT_TRUE(path->isComplete);
    EXPECT_TRUE(Serializer::OnLoadBool(key));
    EXPECT_TRUE(obstacle_->activeSelf());
    // Flag and obstacle are both put back, so the tick's effects can be told apart from those of
    // the direct call: the obstacle must come on again while the flag stays false.
    Serializer::OnSave(key, false);
    obstacle_->SetActive(false);
    Ticks(1); // the pulse: both colliders hear "TriggerEnter"
    EXPECT_TRUE(obstacle_->activeSelf());
    EXPECT_FALSE(Serializer::OnLoadBool(key));
}

// A reload is played by destroying the path and building it again with the same name and position.
// The test depends on the new component getting the same save key as the old one.
TEST_F(RovuzaOnlyPathTest, AfterAReloadTheObstacleIsActiveAgainAtTheFirstFrame) {
    RovuzaOnlyPath* placed = Path({8, 0, 8});
    Frames(1);
    Ticks(1);
    EXPECT_FALSE(placed->isComplete) << "out of Reduze's reach";
    // The tick left this path alone because it lies out of reach, so the saved completion can come
    // from this call only.
    placed->Succes();
    engine::DestroyImmediate(placed->gameObject());
    engine::DestroyImmediate(obstacle_);

    RovuzaOnlyPath* again = Path({8, 0, 8});
    // Still off straight after creation, which shows that the first frame, not adding the
    // component, restores the obstacle.
    EXPECT_FALSE(obstacle_->activeSelf());
    Frames(1);
    EXPECT_TRUE(again->isComplete);
    EXPECT_TRUE(obstacle_->activeSelf());
}

TEST_F(RovuzaOnlyPathTest, WithoutAnObstacleOneErrorAndTheCompletionIsStillSaved) {
    RovuzaOnlyPath* path = Path();
    // Path() has already assigned the obstacle, so it is cleared here, before the first frame can
    // see it.
    path->NavmeshObstacle = nullptr;
    Frames(1);
    path->TriggerEnter(reduze_);
    path->TriggerEnter(reduze_);
    // One frame and two entries yield exactly one error, so the missing reference is not reported
    // again on each entry.
    EXPECT_EQ(Errors(log_, {"RovuzaOnlyPath", "Ledge", "NavmeshObstacle"}), 1);
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(path)));
}

TEST_F(RovuzaOnlyPathTest, ScanAndPathComponentsReadTheirFieldsFromSceneData) {
    const nlohmann::json node = nlohmann::json::parse(R"({
        "name": "Ledge",
        "components": [
            {"type": "RovuzaOnlyPath", "NavmeshObstacle": "Ledge/Obstacle"},
            {"type": "RovuzaTarget", "YOffset": 1.25, "speedMultiplier": 2},
            {"type": "ScanableObject", "FabricReward": "Leather27", "ObjectSize": 3.5, "Scanable": false}
        ],
        "children": [{"name": "Obstacle", "active": false}]
    })");
    engine::Prefab prefab(node, "ledge");
    engine::GameObject* ledge = engine::Instantiate(prefab);
    ASSERT_NE(ledge, nullptr);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    // The text "Ledge/Obstacle" starts at the root's own name and must resolve to the child of
    // this instance.
    EXPECT_EQ(ledge->GetComponent<RovuzaOnlyPath>()->NavmeshObstacle.Get(),
              ledge->transform()->GetChild(0)->gameObject());
    EXPECT_FLOAT_EQ(ledge->GetComponent<RovuzaTarget>()->YOffset, 1.25f);
    EXPECT_FLOAT_EQ(ledge->GetComponent<RovuzaTarget>()->speedMultiplier, 2.0f);
    auto* scan = ledge->GetComponent<ScanableObject>();
    EXPECT_EQ(scan->FabricReward, E_AllFabrics::Leather27);
    EXPECT_FLOAT_EQ(scan->ObjectSize, 3.5f);
    EXPECT_FALSE(scan->Scanable);
}

class RovuzaTargetTest : public AbilityMarkerTest {
protected:
    void SetUp() override {
        AbilityMarkerTest::SetUp();
        target_ = engine::GameObject::Create("RovuzaTarget")->AddComponent<RovuzaTarget>();
        // Far from the head on purpose: the first frame has to jump to it, as a single blending
        // step from 40 units away would not get there.
        target_->transform()->SetPosition({40, 0, 0});
        Frames(1);
        // Reset after the first frame, so that each test starts from a speed of exactly 1 whatever
        // that frame did to it.
        target_->speedMultiplier = 1.0f;
    }
    engine::Vector3 Goal() const { return head_->transform()->position() + engine::Vector3(0, 0.75f, 0); }
    /// `n` frames with the point put back `offset` from the goal before each one.
    void FramesAt(int n, const engine::Vector3& offset) {
        // Every frame pulls the point closer, so without putting it back the distance would shrink
        // and the speed could switch from rising to easing back.
        for (int i = 0; i < n; ++i) {
            target_->transform()->SetPosition(Goal() + offset);
            Frames(1);
        }
    }
    engine::Vector3 Position() const { return target_->transform()->position(); }
    RovuzaTarget* target_ = nullptr;
};

TEST_F(RovuzaTargetTest, ItStartsAtTheHeadAndBlendsTowardsTheGoalBySpeedSquaredPerSecond) {
    EXPECT_NEAR(glm::distance(Position(), Goal()), 0.75f, 0.05f) << "placed on the head, then one step up";

    const float dt = 1.0f / 60.0f;
    target_->speedMultiplier = 3.0f; // near the goal: it eases back by 0.1 per second first
    target_->transform()->SetPosition(Goal() + engine::Vector3(0, 0, 2));
    Frames(1);
    // The speed changes before the blend uses it: 3 - 0.1/60 = 2.9983, squared and times 1/60
    // gives a share of 0.1498, so 1.700 of the 2 units remain.
    const float speed = 3.0f - 0.1f * dt;
    EXPECT_FLOAT_EQ(target_->speedMultiplier, speed);
    EXPECT_NEAR(Position().z - Goal().z, 2.0f * (1.0f - speed * speed * dt), 1e-4f);
}

TEST_F(RovuzaTargetTest, FarAwayItSpeedsUpToTenAndCloseItEasesBackToOne) {
    FramesAt(60, {10, 0, 0});
    EXPECT_NEAR(target_->speedMultiplier, 1.5f, 1e-3f);
    // The first second raised the speed from 1 to 1.5, so it gains 0.5 per second. Twenty more
    // seconds would give 11.5, and the exact 10 shows the cap.
    FramesAt(20 * 60, {10, 0, 0});
    EXPECT_FLOAT_EQ(target_->speedMultiplier, 10.0f);

    FramesAt(60, {0, 2, 0});
    EXPECT_NEAR(target_->speedMultiplier, 9.9f, 1e-3f);

    // Easing back 0.1 per second covers the 0.05 in about half a second. The last step is at most
    // 0.1/60, so the value may end slightly below 1 but stays above 0.99.
    target_->speedMultiplier = 1.05f;
    FramesAt(60, {1, 0, 0});
    const float settled = target_->speedMultiplier;
    EXPECT_LE(settled, 1.0f);
    EXPECT_GT(settled, 0.99f);
    FramesAt(120, {1, 0, 0});
    EXPECT_EQ(target_->speedMultiplier, settled) << "no longer above 1, it keeps that value";
}

TEST_F(RovuzaTargetTest, AtAMachineItHoldsAndWaitsTwoSecondsAfterwards) {
    using S = E_RovuzaCharacterStates;
    struct Case {
        S state;
        bool holds;
    };
    // Both the entering and the inside state of a machine hold the point; the cinematic lock does
    // not, although it too takes Reduze out of play.
    const Case cases[] = {
        {S::Idle, false},
        {S::LookAtMouse, false},
        {S::BigLight, false},
        {S::Scanning, false},
        {S::EnteringKnittingMachine, true},
        {S::InKnittingMachine, true},
        {S::EnteringBluePrintMachine, true},
        {S::InBluePrintMachine, true},
        {S::LockedCinematic, false},
        {S::EnteringMemoryMachine, true},
        {S::InMemoryMachine, true},
        {S::EnteringMagnetMachine, true},
        {S::InMagnetMachine, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.state));
        // A machine state leaves 2 s of delay behind, which would hold the point in the next case
        // too.
        target_->delay = 0.0f;
        hub_->CurrentRovuzaCharacterState = c.state;
        const engine::Vector3 from = Goal() + engine::Vector3(5, 0, 0);
        target_->transform()->SetPosition(from);
        Frames(1);
        // Exact comparison works because a held point is not moved at all, while a following one
        // covers part of the 5 units in a single frame.
        EXPECT_EQ(Position() == from, c.holds);
        EXPECT_FLOAT_EQ(target_->delay, c.holds ? 2.0f : 0.0f);
    }

    // Leaving the machine: 2 s of waiting, then it follows again.
    hub_->CurrentRovuzaCharacterState = S::InMemoryMachine;
    // This frame in the machine state sets the delay to 2 s; switching to Idle without it would
    // leave nothing to wait for.
    Frames(1);
    hub_->CurrentRovuzaCharacterState = S::Idle;
    const engine::Vector3 from = Goal() + engine::Vector3(5, 0, 0);
    target_->transform()->SetPosition(from);
    Eng().RunSeconds(1.9);
    EXPECT_EQ(Position(), from);
    // Now 2.1 s have passed, leaving about 0.1 s of following, enough to bring the distance below
    // 5.
    Eng().RunSeconds(0.2);
    EXPECT_LT(glm::distance(Position(), Goal()), 5.0f);
}

} // namespace
} // namespace brisal::test
