// The decorative tube: it shoots a ball in the first frame Reduze is near, then every 5 to 14 s of
// his presence (his absence pauses the clock), moving its fake balls one place on in 0.5 s; and the
// tube room's hatch, which opens every 8 s.

#include "puzzles/wool/TubeComponent.h"
#include "puzzles/wool/TubeRoomController.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/World.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class TubeMachineryTest : public EngineTest {
protected:
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    int Shots() const { return log_.Count(engine::LogLevel::Info, "a ball is shot out"); }
};

TEST_F(TubeMachineryTest, TheDecorativeTubeShootsAtOnceThenEveryFiveToFourteenSecondsOfPresence) {
    engine::GameObject* object = Place("Tube", {0, 0, 0});
    auto* tube = object->AddComponent<TubeComponent>();
    for (int i = 0; i < 3; ++i)
        tube->FakeBalls.emplace_back(
            Child(object, "Fake" + std::to_string(i), {0, 0, static_cast<float>(i)}));
    tube->BallInstantiateLocation = Child(object, "Mouth", {0, 0, 3});
    tube->Woolball = Place("WoolballTemplate", {0, -10, 0});
    tube->Woolball->AddComponent<engine::Rigidbody>();
    Frames(1);
    EXPECT_EQ(Shots(), 0); // nobody near
    tube->TriggerEnter(nullptr);
    Frames(1);
    Seconds(0.3f);
    EXPECT_NEAR(tube->FakeBalls[0]->transform()->position().z, 0.6f, 0.1f); // half-way to the next place
    Seconds(0.3f);
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(tube->FakeBalls[0]->transform()->position().z, 0.0f); // back at its start
    EXPECT_GE(tube->timerEnd, 5.0f);
    EXPECT_LE(tube->timerEnd, 14.0f);

    const float next = tube->timerEnd;
    Seconds(next - 1.6f); // the clock stands 1 s before the next shot
    tube->TriggerExit(nullptr);
    Seconds(30.0f);
    EXPECT_EQ(Shots(), 1); // the clock waits while Reduze is away
    tube->TriggerEnter(nullptr);
    Seconds(0.9f);
    EXPECT_EQ(Shots(), 1);
    Seconds(0.8f);
    EXPECT_EQ(Shots(), 2);
}

TEST_F(TubeMachineryTest, TheHatchOpensEveryEightSeconds) {
    auto* room = Place("TubeRoom")->AddComponent<TubeRoomController>();
    room->Hatch = TestAnimator(Place("Hatch"), {"Open"});
    Frames(1);
    Seconds(7.9f);
    EXPECT_FALSE(room->Hatch->GetBool("Open"));
    Seconds(0.2f);
    EXPECT_TRUE(room->Hatch->GetBool("Open"));
    room->Hatch->ResetTrigger("Open");
    Seconds(8.0f);
    EXPECT_TRUE(room->Hatch->GetBool("Open"));
}

} // namespace
} // namespace brisal::test
