// The beaver: it chases Reduze away at every approach until solved; solved it walks off, jumps when
// it stops and is gone 5 s later; a solved beaver is gone at load.

#include "puzzles/herds/Beaver_Puzzle.h"
#include "core/save/Serializer.h"
#include "puzzles/pattern/PuzzleSteps.h"
#include "tests/abilities/animals/AnimalFixture.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class BeaverTest : public AnimalTest {
protected:
    void MakeBeaver() {
        Ground();
        PutReduze({25, 0, -25});
        engine::GameObject* body = Place("Beaver", {-10, 0, -10});
        beaver_ = body->AddComponent<Beaver_Puzzle>();
        beaver_->animator = TestAnimator(body, {"ScareAway", "Walk", "Jump", "Idle"});
        beaver_->thisNavMeshAgent = body->AddComponent<engine::NavMeshAgent>();
        beaver_->BeaverGoToLocation = Place("BeaverAway", {-20, 0, -10});
        beaver_->StampCollider = body->AddComponent<engine::SphereCollider>();
    }
    Beaver_Puzzle* beaver_ = nullptr;
};

TEST_F(BeaverTest, ChasesAtEveryApproachUntilSolvedThenLeavesAndIsGoneAtLoad) {
    MakeBeaver();
    Frames(1);
    for (int approach = 0; approach < 2; ++approach) {
        beaver_->animator->ResetTrigger("ScareAway");
        beaver_->TriggerEnter();
        EXPECT_TRUE(beaver_->animator->GetBool("ScareAway")) << approach;
    }
    beaver_->OnActivateAbility();
    EXPECT_TRUE(PuzzleSteps::Load(*beaver_));
    beaver_->animator->ResetTrigger("ScareAway");
    beaver_->TriggerEnter();
    EXPECT_FALSE(beaver_->animator->GetBool("ScareAway"));
    double jumpedAt = -1;
    for (int frame = 0; frame < 600 && jumpedAt < 0; ++frame) { // it jumps once it has stopped
        Frames(1);
        if (beaver_->animator->GetBool("Jump"))
            jumpedAt = Eng().Clock().time;
    }
    ASSERT_GE(jumpedAt, 0.0);
    Eng().RunSeconds(4.9);
    EXPECT_NE(engine::GameObject::Find("Beaver"), nullptr);
    Eng().RunSeconds(0.2); // 5 s after
    EXPECT_EQ(engine::GameObject::Find("Beaver"), nullptr);

    engine::DestroyImmediate(engine::GameObject::Find("BeaverAway"));
    MakeBeaver(); // the next load
    Serializer::OnSave(PuzzleSteps::Key(*beaver_), true);
    Frames(2);
    EXPECT_EQ(engine::GameObject::Find("Beaver"), nullptr);
}

} // namespace
} // namespace brisal::test
