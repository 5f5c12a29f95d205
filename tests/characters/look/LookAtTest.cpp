// Reduze's head look-at: which marker he picks, when he drops it, and the emotion he shows.

#include "characters/look/ReduzeLookAtComponent.h"
#include "characters/look/ReduzeLookAtController.h"
#include "creature/assembly/CreatureController.h"
#include "tests/characters/hub/HubFixture.h"

#include "engine/math/QuaternionMath.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Fixture with a creature, an idle target in front of him and an aim point. Tests list markers
// directly in the hub and either call ChangeLookat themselves or let frames run the timer.
class LookAtTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        creature_ = reduze_->AddComponent<CreatureController>();
        creature_->head = Child(reduze_, "Head_Test");
        idle_ = Child(reduze_, "Idle");
        idle_->transform()->SetLocalPosition({0, 1, 2});
        idle_->AddComponent<ReduzeLookAtComponent>();
        aim_ = Child(reduze_, "Aim");
        look_ = reduze_->AddComponent<ReduzeLookAtController>();
        look_->IdleLookAt = idle_->transform();
        look_->LookAtObject = aim_->transform();
        Frames(1); // its first frame takes the idle target
    }
    /// A marker at `position`, listed as the pulse would list it.
    ReduzeLookAtComponent* Marker(const std::string& name, const engine::Vector3& position, int priority = 50,
                                  E_ObjectEmotionTypes emotion = E_ObjectEmotionTypes::Neutral) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(position);
        auto* marker = object->AddComponent<ReduzeLookAtComponent>();
        marker->Priority = priority;
        marker->ObjectEmotionType = emotion;
        hub_->LookatObjects.emplace_back(object->transform());
        return marker;
    }
    // An empty name stands for no target, so it would show up in a set of picks.
    std::string Current() const {
        return look_->CurrentLookAtObject ? look_->CurrentLookAtObject->name() : "";
    }
    /// The names picked in `draws` choices.
    std::set<std::string> Picks(int draws) {
        // The choice is random, so it is repeated and the distinct names are collected. No frames
        // run between the draws, hence no timer interferes.
        std::set<std::string> picked;
        for (int i = 0; i < draws; ++i) {
            look_->ChangeLookat();
            picked.insert(Current());
        }
        return picked;
    }

    CreatureController* creature_ = nullptr;
    engine::GameObject* idle_ = nullptr;
    engine::GameObject* aim_ = nullptr;
    ReduzeLookAtController* look_ = nullptr;
};

using Picked = std::set<std::string>;

// The markers stay listed from step to step, so each new one competes with all those before it.
TEST_F(LookAtTest, TheChoiceAmongTheMarkersInFrontOfReduze) {
    EXPECT_EQ(Picks(10), Picked{"Idle"}) << "no marker: the idle target";

    Marker("Behind", {0, 1, -5});
    EXPECT_EQ(Picks(10), Picked{"Idle"}) << "125 degrees or more from his forward direction";

    Marker("Flower", {2, 1, 5}, 50, E_ObjectEmotionTypes::Happy);
    EXPECT_EQ(Picks(10), Picked{"Flower"});
    EXPECT_EQ(look_->CurrentEmotion, E_ObjectEmotionTypes::Happy);
    // The emotion of the chosen marker is also passed to the creature, as a number.
    EXPECT_EQ(creature_->currentEmotionInt, static_cast<int>(E_ObjectEmotionTypes::Happy));

    Marker("Bird", {-2, 1, 5}, 50);
    // With even chances, 200 draws that miss one of the two are practically impossible.
    EXPECT_EQ(Picks(200), (Picked{"Flower", "Bird"})) << "equal priorities share the draws";

    // Its priority of 1 is far below the 50 of the others, so only ForceLookat can explain the
    // win.
    Marker("Snake", {0, 1, 8}, 1, E_ObjectEmotionTypes::Scared)->ForceLookat = true;
    EXPECT_EQ(Picks(200), Picked{"Snake"}) << "a forced marker wins whatever its priority";
    EXPECT_EQ(look_->CurrentEmotion, E_ObjectEmotionTypes::Scared);
}

// Neither priority is positive, yet the idle target is not used: 0 is the highest present and
// beats -3 in every draw.
TEST_F(LookAtTest, MarkersOfPriorityZeroOrBelowStillDrawTheEyeOfTheBest) {
    Marker("Pebble", {1, 1, 4}, 0);
    Marker("Dust", {-1, 1, 4}, -3);
    EXPECT_EQ(Picks(100), Picked{"Pebble"});
}

// The character state comes before priorities. The machine ignores the listed flower, and turning
// accepts only the marker with the pointer's name.
TEST_F(LookAtTest, InTheKnittingMachineTheIdleTargetAndWhileTurningOnlyThePointer) {
    Marker("Flower", {2, 1, 5});
    hub_->CurrentCharacterState = E_CharacterStates::InKnittingMachine;
    EXPECT_EQ(Picks(10), Picked{"Idle"});

    hub_->CurrentCharacterState = E_CharacterStates::Rotating;
    EXPECT_EQ(Picks(10), Picked{"Idle"}) << "no pointer marker: the target stays";
    // The name selects this marker: with priority 1 it would lose to the flower's 50 in an
    // ordinary choice.
    Marker("MouseReduzeLookAtComponent", {0, 1, 3}, 1);
    EXPECT_EQ(Picks(10), Picked{"MouseReduzeLookAtComponent"});
}

TEST_F(LookAtTest, ATargetThatFallsBehindIsDroppedUnlessReduzeIsTurning) {
    Marker("Flower", {0, 1, 5});
    look_->ChangeLookat();
    // A long look time keeps the timer from changing the target, so any change below comes from
    // the angle.
    look_->maxLookatTime = 100.0f;
    look_->currentLookatTime = 0.0f;
    Frames(10);
    EXPECT_GT(aim_->transform()->position().z, 0.5f) << "the aim point moves towards the target";

    // After the half turn the flower is behind him. The turning state is set before the next
    // frame, otherwise that frame would already drop it.
    reduze_->transform()->SetRotation(engine::QuaternionMath::Euler(0, 180, 0));
    hub_->CurrentCharacterState = E_CharacterStates::Rotating;
    Frames(5);
    EXPECT_EQ(Current(), "Flower");

    hub_->CurrentCharacterState = E_CharacterStates::Idle;
    // Dropping takes two frames: the first only sets the look time to 0, and the next finds it
    // used up, chooses again and draws a new time of 2 to 8 s.
    Frames(1);
    EXPECT_EQ(look_->maxLookatTime, 0.0f);
    Frames(1);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_GE(look_->maxLookatTime, 2.0f);
    EXPECT_LE(look_->maxLookatTime, 8.0f);
}

TEST_F(LookAtTest, WhenNotAllowedTheIdleTargetEveryFrameAndAForcedUpdateChoosesNextFrame) {
    Marker("Flower", {0, 1, 5}, 50, E_ObjectEmotionTypes::Angry);
    look_->SetLookAtAllowed(false);
    Frames(3);
    EXPECT_EQ(Current(), "Idle");

    look_->SetLookAtAllowed(true);
    // The timer would not run out for 100 s, so the change to "Flower" in the next frame must come
    // from the forced update, which also restarts the elapsed time at 0.
    look_->maxLookatTime = 100.0f;
    look_->OnForceUpdateLookat();
    Frames(1);
    EXPECT_EQ(Current(), "Flower");
    EXPECT_EQ(look_->currentLookatTime, 0.0f);
}

TEST_F(LookAtTest, DestroyedMarkersAreNoCandidates) {
    ReduzeLookAtComponent* gone = Marker("Gone", {0, 1, 5});
    // The object is destroyed but its entry stays in the hub's list, so the choice has to skip
    // entries whose object is gone.
    engine::DestroyImmediate(gone->gameObject());
    EXPECT_EQ(Picks(5), Picked{"Idle"});
}

} // namespace
} // namespace brisal::test
