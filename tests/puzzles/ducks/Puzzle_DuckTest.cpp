// The duck and its eggnut: the eggnut's fall into the pond, the duck's window over it (0.63 and 0.74
// outside) that brings it out 1 s later only once it has fallen, saved, and the replay at load.

#include "puzzles/ducks/Puzzle_Duck.h"
#include "core/save/Serializer.h"
#include "puzzles/pattern/PuzzleSteps.h"
#include "tests/abilities/animals/AnimalFixture.h"

#include "engine/animation/PathAnimator.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class DuckTest : public AnimalTest {
protected:
    static engine::PathAnimator* Path(engine::GameObject* object, bool loop, float seconds) {
        auto* path = object->AddComponent<engine::PathAnimator>();
        engine::PathPoint a, b;
        a.position = object->transform()->position();
        a.time = 0;
        b.position = a.position + engine::Vector3(10, 0, 0);
        b.time = seconds;
        path->points = {a, b};
        path->loop = loop;
        return path;
    }
    void MakePond() {
        duck_ = Place("Pond", {0, 0, 10})->AddComponent<Puzzle_Duck>();
        duck_->Eggnut_Path = Path(Place("Eggnut", {0, 1, 10}), false, 4);
        duck_->TriggerDuck = Place("DuckTrigger", {0, 0, 10});
        engine::GameObject* body = Place("Duck", {0, 0, 12});
        call_ = body->AddComponent<Puzzle_CallDuck>();
        call_->Puzzle_DuckScript = duck_;
        call_->MyAnimator = TestAnimator(body, {"Dive"});
        call_->Duck_Path = Path(body, true, 10);
        call_->Duck_Path->playOnStart = true;
    }
    /// The duck dives with its path at `position`.
    void DiveAt(float position) {
        call_->Duck_Path->SetNormalizedPosition(position);
        call_->OnActivateAbility();
    }
    Puzzle_Duck* duck_ = nullptr;
    Puzzle_CallDuck* call_ = nullptr;
};

TEST_F(DuckTest, ADiveOverTheFallenEggnutBringsItOutOnlyStrictlyInsideTheWindow) {
    MakePond();
    Frames(1);
    DiveAt(0.7f); // the eggnut has not fallen yet
    Eng().RunSeconds(2.5);
    EXPECT_FALSE(duck_->isComplete);

    duck_->OnActivateAbility();
    Eng().RunSeconds(1.5);
    EXPECT_TRUE(duck_->EggnutFallen);
    EXPECT_FLOAT_EQ(duck_->Eggnut_Path->normalizedPosition(), 0.24f);
    Eng().RunSeconds(1.0);
    EXPECT_FLOAT_EQ(duck_->Eggnut_Path->normalizedPosition(), 0.24f); // it lies still

    for (float outside : {0.63f, 0.74f}) {
        DiveAt(outside);
        Eng().RunSeconds(2.5);
        EXPECT_FALSE(duck_->isComplete) << outside;
    }
    DiveAt(0.7f);
    EXPECT_EQ(call_->Duck_Path->speedFactor, 0.0f); // the duck stops for 2 s
    Eng().RunSeconds(0.9);
    EXPECT_FALSE(duck_->isComplete);
    Eng().RunSeconds(0.2);
    EXPECT_TRUE(duck_->isComplete);
    EXPECT_TRUE(PuzzleSteps::Load(*duck_));
    Eng().RunSeconds(1.0);
    EXPECT_EQ(call_->Duck_Path->speedFactor, 1.0f);
    Eng().RunSeconds(4.0);
    EXPECT_FLOAT_EQ(duck_->Eggnut_Path->normalizedPosition(), 1.0f);
    EXPECT_EQ(duck_->EggnutState, 0);
}

TEST_F(DuckTest, ALoadedPondBringsTheEggnutOutByItselfAndIsGone) {
    MakePond();
    Serializer::OnSave(PuzzleSteps::Key(*duck_), true);
    engine::PathAnimator* eggnut = duck_->Eggnut_Path.Get();
    Frames(2);
    EXPECT_EQ(engine::GameObject::Find("Pond"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("DuckTrigger"), nullptr);
    Eng().RunSeconds(5.0);
    EXPECT_FLOAT_EQ(eggnut->normalizedPosition(), 1.0f);
}

} // namespace
} // namespace brisal::test
