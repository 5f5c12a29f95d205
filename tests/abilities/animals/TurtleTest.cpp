// The turtles: the small one pushed over by Reduze (his walk, the turn and its end), the mother it
// calls and her path calls on the race, her return that flips the small one back, a second lure
// before her return, and the small one's layer.

#include "abilities/animals/FlipableTurtle.h"
#include "abilities/scan/ScanableObject.h"
#include "core/common/E_CharacterStates.h"
#include "puzzles/races/Puzzle_LobsterRace.h"
#include "tests/abilities/animals/AnimalFixture.h"

#include "engine/math/QuaternionMath.h"
#include "engine/navigation/NavMeshAgent.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class TurtleTest : public AnimalTest {
protected:
    const engine::Vector3 kMotherHome{10, 0, 10};
    const engine::Vector3 kInThePath{10, 0, 18};

    void MakeMother(int id = 1) {
        race_ = Place("LobsterRace", {0, 0, 30})->AddComponent<Puzzle_LobsterRace>();
        engine::GameObject* body = Place("MotherTurtle", kMotherHome);
        body->AddComponent<ReduzeAbility_Object>()->AbilityNeeded = E_ReduzeAbility::Noise;
        motherAgent_ = body->AddComponent<engine::NavMeshAgent>();
        mother_ = body->AddComponent<LureTurtleByMakeNoise>();
        mother_->MainScript = race_;
        mother_->TurtleID = id;
        mother_->TurtleNavMesh = motherAgent_;
        mother_->TurtleAnimator = TestAnimator(body, {"Idle", "Walk"});
        mother_->GoToLocation = Place("MotherSpot", kInThePath);
    }
    void MakeSmall() {
        engine::GameObject* body = Place("SmallTurtle", {14, 0, 10});
        marker_ = body->AddComponent<ReduzeAbility_Object>();
        marker_->AbilityNeeded = E_ReduzeAbility::Push;
        marker_->AutoReset = false;
        small_ = body->AddComponent<FlipableTurtle>();
        small_->ThisLayer = 1 << 12;
        small_->ThisAnimator = TestAnimator(body, {"Idle", "Run"});
        small_->ThisScanableObject = body->AddComponent<ScanableObject>();
        small_->ThisAgent = body->AddComponent<engine::NavMeshAgent>();
        small_->FlipObject = Place("Shell", {14, 0.2f, 10}, body);
        small_->WalkLocation = Place("PushFrom", {12.5f, 0, 10}, body);
        small_->MotherTurtleScript = mother_;
    }
    float ShellRoll() const {
        return engine::QuaternionMath::EulerAngles(small_->FlipObject->transform()->rotation()).z;
    }
    bool MotherNear(const engine::Vector3& point) const {
        return glm::distance(motherAgent_->destination(), point) < 0.3f;
    }

    Puzzle_LobsterRace* race_ = nullptr;
    engine::NavMeshAgent* motherAgent_ = nullptr;
    LureTurtleByMakeNoise* mother_ = nullptr;
    ReduzeAbility_Object* marker_ = nullptr;
    FlipableTurtle* small_ = nullptr;
};

TEST_F(TurtleTest, APushTurnsTheSmallTurtleOverWhichCallsItsMotherWhoFlipsItBackLater) {
    Ground();
    MakeMother();
    MakeSmall();
    Frames(1);
    EXPECT_EQ(mother_->linkedScript.Get(), small_);
    EXPECT_EQ(mother_->startLocation, kMotherHome);

    marker_->GoTo(E_ReduzeAbility::Push);
    EXPECT_EQ(movement_->abilityObject.Get(), marker_);
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::UsingAbility);
    EXPECT_EQ(small_->source.Get(), marker_);

    marker_->gameObject()->BroadcastMessage("OnTriggerAbility", marker_,
                                            engine::SendMessageOptions::RequireReceiver);
    EXPECT_TRUE(small_->IsFlipped);
    EXPECT_TRUE(small_->ThisAnimator->GetBool("Run"));
    EXPECT_FALSE(small_->ThisScanableObject->Scanable);
    EXPECT_FALSE(race_->path1Blocked);
    Eng().RunSeconds(0.55); // the turn over takes 0.5 s
    EXPECT_NEAR(std::abs(ShellRoll()), 180.0f, 0.5f);
    EXPECT_NEAR(small_->ThisAgent->baseOffset, 0.14f, 1e-4f);
    EXPECT_FALSE(marker_->IsReady);
    EXPECT_TRUE(race_->path1Blocked);
    EXPECT_TRUE(MotherNear(kInThePath));
    Eng().RunSeconds(1.0);
    EXPECT_TRUE(mother_->TurtleAnimator->GetBool("Walk"));

    // She was lured when the turn ended (0.5 s); 8 s later she turns back and flips it upright.
    Eng().RunSeconds(6.85);
    EXPECT_TRUE(small_->IsFlipped);
    Eng().RunSeconds(0.2);
    EXPECT_FALSE(small_->IsFlipped);
    EXPECT_TRUE(small_->ThisAnimator->GetBool("Idle"));
    EXPECT_TRUE(MotherNear(kMotherHome));
    Eng().RunSeconds(1.3);
    EXPECT_FALSE(marker_->IsReady); // still turning (1.5 s)
    Eng().RunSeconds(0.25);
    EXPECT_TRUE(marker_->IsReady);
    EXPECT_TRUE(small_->ThisScanableObject->Scanable);
    EXPECT_NEAR(small_->ThisAgent->baseOffset, -0.4f, 1e-4f);
    EXPECT_NEAR(ShellRoll(), 0.0f, 0.5f);
    EXPECT_TRUE(race_->path1Blocked);
    Eng().RunSeconds(2.4); // 4 s after her return the path is free
    EXPECT_FALSE(race_->path1Blocked);
}

TEST_F(TurtleTest, TheMotherBlocksThePathOfHerIdForTwelveSeconds) {
    const struct {
        int id;
        bool path1, path2;
    } cases[] = {{1, true, false}, {2, false, true}, {3, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        MakeMother(c.id);
        Frames(1);
        mother_->OnActivateAbility(nullptr); // no small turtle linked: her return flips nothing
        EXPECT_EQ(race_->path1Blocked, c.path1);
        EXPECT_EQ(race_->path2Blocked, c.path2);
        Eng().RunSeconds(11.9);
        EXPECT_EQ(race_->path1Blocked, c.path1);
        EXPECT_EQ(race_->path2Blocked, c.path2);
        Eng().RunSeconds(0.2);
        EXPECT_FALSE(race_->path1Blocked);
        EXPECT_FALSE(race_->path2Blocked);
        engine::DestroyImmediate(mother_->gameObject());
        engine::DestroyImmediate(race_->gameObject());
    }
}

TEST_F(TurtleTest, EachLureBringsItsOwnReturnAndEachReturnFlipsTheSmallTurtle) {
    MakeMother();
    MakeSmall();
    Frames(1);
    // A noise at the mother while her small one stands upright: her return turns it over, and
    // lying on its back it calls her again.
    mother_->GetComponent<ReduzeAbility_Object>()->Activate(E_ReduzeAbility::Noise);
    Eng().RunSeconds(3.0);
    mother_->OnActivateAbility(nullptr); // a second lure before her return
    Eng().RunSeconds(5.1);
    EXPECT_TRUE(small_->IsFlipped); // first return (8 s)
    Eng().RunSeconds(3.0);
    EXPECT_FALSE(small_->IsFlipped); // second return (11 s)
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "returns home"), 2);
    // The first return's flip ended on its back (0.5 s, before the second return): she was lured
    // a third time, at 8.5 s, so a third return comes at 16.5 s.
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "lured;"), 3);
    Eng().RunSeconds(5.5);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "returns home"), 3);
    EXPECT_TRUE(small_->IsFlipped);
}

TEST_F(TurtleTest, TheSmallTurtleAndItsChildrenGoOnItsLayer) {
    MakeMother();
    MakeSmall();
    Frames(1);
    EXPECT_EQ(small_->gameObject()->layer(), 12);
    EXPECT_EQ(small_->FlipObject->layer(), 12);
    EXPECT_EQ(small_->WalkLocation->layer(), 12);

    engine::GameObject* loose = Place("LooseTurtle", {0, 0, 0});
    auto* turtle = loose->AddComponent<FlipableTurtle>();
    turtle->ThisLayer = 0;
    Frames(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'ThisLayer' names no layer"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "'MotherTurtleScript' is not set"), 1);
    turtle->OnFlip(); // no body, no agent, no mother: reported, and the turn still ends
    Eng().RunSeconds(0.6);
    EXPECT_TRUE(turtle->IsFlipped);
}

} // namespace
} // namespace brisal::test
