// The sleeping boars: a stamp wakes them and the noise then sends them running, boar k settling
// within k + 2 units of the spot (saved, the blueprint shown, gone at the next load); their agents
// on when Reduze comes near, also before the first second is out, and switched on for the run when
// he never came near.

#include "puzzles/herds/Puzzle_SleepingBoars.h"
#include "abilities/markers/ReduzeAbility_Object.h"
#include "core/save/Serializer.h"
#include "puzzles/pattern/PuzzleSteps.h"
#include "tests/abilities/animals/AnimalFixture.h"
#include "tests/support/LogLines.h"

#include "engine/navigation/NavMeshAgent.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class SleepingBoarsTest : public AnimalTest {
protected:
    void MakeHerd(int boars) {
        Ground();
        PutReduze({25, 0, -25}); // out of the boars' way
        engine::GameObject* herd = Place("SleepingBoars", {0, 0, 0});
        boars_ = herd->AddComponent<Puzzle_SleepingBoars>();
        marker_ = herd->AddComponent<ReduzeAbility_Object>();
        marker_->AbilityNeeded = E_ReduzeAbility::Stamp;
        marker_->AutoReset = false;
        boars_->Location = Place("FleeSpot", {-20, 0, 20});
        boars_->BluePrintTrigger = Place("Blueprint", {0, 0, 2});
        // Each from its own side, so that no settled boar stands in another's way.
        const engine::Vector3 from[] = {{-2, 0, 20}, {-20, 0, 2}, {-4, 0, 4}};
        for (int k = 0; k < boars; ++k) {
            engine::GameObject* boar = Place("Boar" + std::to_string(k), from[k]);
            boars_->AllBoars.push_back(TestAnimator(boar, {"Sleep", "WakeUp", "Run", "Idle"}));
            boars_->AllBoarsNavmesh.push_back(boar->AddComponent<engine::NavMeshAgent>());
        }
    }
    void StampThenNoise() {
        boars_->OnActivateAbility(marker_);
        EXPECT_EQ(marker_->AbilityNeeded, E_ReduzeAbility::Noise);
        EXPECT_TRUE(marker_->AutoReset);
        boars_->OnActivateAbility(marker_);
    }
    void ExpectSettled() {
        for (size_t k = 0; k < boars_->AllBoarsNavmesh.size(); ++k) {
            engine::NavMeshAgent* agent = boars_->AllBoarsNavmesh[k].Get();
            EXPECT_TRUE(agent->isStopped()) << k;
            EXPECT_LT(glm::distance(agent->transform()->position(), engine::Vector3(-20, 0, 20)),
                      float(k) + 2.0f)
                << k;
        }
        EXPECT_FALSE(boars_->fleeing);
        EXPECT_EQ(boars_->count, 3);
    }
    Puzzle_SleepingBoars* boars_ = nullptr;
    ReduzeAbility_Object* marker_ = nullptr;
};

TEST_F(SleepingBoarsTest, ReduzeNearFromTheLoadKeepsTheAgentsOnAndTheHerdSettlesInItsSpread) {
    MakeHerd(3);
    Frames(1);
    EXPECT_FALSE(boars_->BluePrintTrigger->activeSelf());
    boars_->TriggerEnter(); // within the first second
    Eng().RunSeconds(1.5);
    for (const auto& agent : boars_->AllBoarsNavmesh)
        EXPECT_TRUE(agent->enabled());
    StampThenNoise();
    EXPECT_TRUE(PuzzleSteps::Load(*boars_));
    EXPECT_TRUE(boars_->BluePrintTrigger->activeSelf());
    Eng().RunSeconds(40);
    ExpectSettled();
}

TEST_F(SleepingBoarsTest, AHerdThatSleptThroughIsSwitchedOnForItsRunAndGoneAtTheNextLoad) {
    MakeHerd(3);
    Eng().RunSeconds(1.5);
    for (const auto& agent : boars_->AllBoarsNavmesh)
        EXPECT_FALSE(agent->enabled());
    StampThenNoise();
    Eng().RunSeconds(40);
    ExpectSettled();

    Serializer::OnSave(PuzzleSteps::Key(*boars_), true);
    engine::DestroyImmediate(boars_->gameObject());
    for (int k = 0; k < 3; ++k)
        engine::DestroyImmediate(engine::GameObject::Find("Boar" + std::to_string(k)));
    engine::DestroyImmediate(engine::GameObject::Find("Blueprint"));
    engine::DestroyImmediate(engine::GameObject::Find("FleeSpot"));
    MakeHerd(3);
    Frames(2);
    EXPECT_EQ(engine::GameObject::Find("Boar0"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("SleepingBoars"), nullptr);
    EXPECT_TRUE(engine::GameObject::Find("Blueprint")->activeSelf());
}

TEST_F(SleepingBoarsTest, ListsOfUnequalLengthAreReportedAndTheShorterCounts) {
    MakeHerd(3);
    boars_->AllBoarsNavmesh.pop_back();
    engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(Errors(log, {"SleepingBoars", "'AllBoarsNavmesh'", "hold 3 and 2"}), 1);
    boars_->TriggerEnter();
    StampThenNoise();
    Eng().RunSeconds(20);
    EXPECT_EQ(boars_->count, 2);
    EXPECT_FALSE(boars_->fleeing);
}

} // namespace
} // namespace brisal::test
