// Push doors: open for at least 4 s and until Reduze is out of range, the script opening that
// disarms the push until the door closes, and the two-way door's sides.

#include "abilities/markers/ReduzeAbility_Object.h"
#include "puzzles/doors/Puzzle_WallDoor.h"
#include "tests/characters/hub/HubFixture.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Drives the one-way and two-way push doors through simulated time and checks three things
// together: whether the door counts as open, whether its blocker stands, and whether its push
// objects are ready. Door() builds a one-way door and gives it a first frame, while ReduzeAt()
// sets the distance that decides about closing. A test places Reduze, triggers an opening, runs
// the clock and reads the flags. The two-way test wires its own door, because it needs two
// triggers and an animator.
class Puzzle_WallDoorTest : public HubTest {
protected:
    void ReduzeAt(float x) { reduze_->transform()->SetPosition({x, 0, 0}); }
    Puzzle_WallDoor* Door() {
        engine::GameObject* object = engine::GameObject::Create("Door");
        auto* door = object->AddComponent<Puzzle_WallDoor>();
        door->NavMeshObstacle = engine::GameObject::Create("DoorBlocker");
        door->AbilityObject = engine::GameObject::Create("Push")->AddComponent<ReduzeAbility_Object>();
        Frames(1);
        return door;
    }
};

TEST_F(Puzzle_WallDoorTest, ADoorClosesInTheFirstFrameAfterFourSecondsInWhichReduzeIsOutOfRange) {
    ReduzeAt(2);
    Puzzle_WallDoor* door = Door();
    door->OnActivateAbilityByScript();
    EXPECT_FALSE(door->AbilityObject->IsReady) << "a door its tube opened cannot be pushed while open";
    Eng().RunSeconds(1.6);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_FALSE(door->NavMeshObstacle->activeSelf());
    // Far past the 4 s minimum, so only Reduze at x = 2 can still be holding the door open.
    Eng().RunSeconds(20);
    EXPECT_TRUE(door->IsOpen()) << "Reduze stays within range";
    ReduzeAt(6);
    Frames(1);
    EXPECT_FALSE(door->IsOpen());
    EXPECT_TRUE(door->NavMeshObstacle->activeSelf());
    EXPECT_TRUE(door->AbilityObject->IsReady);

    // The same door opens again, now by the ability and with Reduze out of range throughout, so
    // time alone decides. It is open 5.4 s after the push and shut at 5.6 s, so the 4 s count from
    // about 1.5 s after the push.
    ReduzeAt(10);
    door->OnActivateAbility();
    Eng().RunSeconds(1.5 + 3.9);
    EXPECT_TRUE(door->IsOpen()) << "open at least 4 s";
    Eng().RunSeconds(0.2);
    EXPECT_FALSE(door->IsOpen());
}

TEST_F(Puzzle_WallDoorTest, AScriptOpeningWithoutAnAbilityObjectIsReportedAndStillOpens) {
    Puzzle_WallDoor* door = Door();
    // Cleared only after the first frame in Door(), so the opening itself has to cope with the
    // missing reference.
    door->AbilityObject = nullptr;
    door->OnActivateAbilityByScript();
    Eng().RunSeconds(1.6);
    EXPECT_TRUE(door->IsOpen());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "field 'AbilityObject' is not set"), 1);
}

TEST_F(Puzzle_WallDoorTest, ATwoWayDoorSwingsAwayFromTheSidePushedAndDisarmsBothPanels) {
    for (bool fromFirst : {true, false}) {
        SCOPED_TRACE(fromFirst ? "Trigger1" : "Trigger2");
        ReduzeAt(30);
        engine::GameObject* object = engine::GameObject::Create("TwoWay");
        auto* door = object->AddComponent<WallDoorTwoWay>();
        door->Trigger1 = engine::GameObject::Create("Side1")->AddComponent<ReduzeAbility_Object>();
        door->Trigger2 = engine::GameObject::Create("Side2")->AddComponent<ReduzeAbility_Object>();
        door->WallDoorAnimator = object->AddComponent<engine::Animator>();
        Frames(1);
        EXPECT_FALSE(door->WallDoorAnimator->enabled()) << "its animator rests until pushed";
        door->OnActivateObject(fromFirst ? door->Trigger1.Get() : door->Trigger2.Get());
        EXPECT_EQ(door->direction, fromFirst);
        EXPECT_TRUE(door->WallDoorAnimator->enabled());
        EXPECT_FALSE(door->Trigger1->IsReady);
        EXPECT_FALSE(door->Trigger2->IsReady);
        // Reduze is at 30, so nothing delays the close. With the next wait the check for the
        // resting animator falls at 5.6 + 2.1 = 7.7 s after the push.
        Eng().RunSeconds(5.6);
        EXPECT_FALSE(door->IsOpen());
        EXPECT_TRUE(door->Trigger1->IsReady && door->Trigger2->IsReady);
        Eng().RunSeconds(2.1);
        EXPECT_FALSE(door->WallDoorAnimator->enabled()) << "off again 2 s after closing";
        engine::DestroyImmediate(object);
    }
}

} // namespace
} // namespace brisal::test
