// Scripted walks: run or walk by length, the arrival turn and its single "OnTriggerAbility", the
// watchdog end, partial paths, and ability objects that are gone before Reduze gets there.

#include "tests/characters/movement/MovementFixture.h"

#include "engine/core/Reflection.h"

#include <cmath>

namespace brisal::test {

// Counts the "OnTriggerAbility" messages its object hears and keeps the last argument.
class AbilityProbe : public engine::Behaviour {
    // Makes the probe a component the engine can create and send messages to, as it does with the
    // game's own responders.
    ENGINE_COMPONENT(AbilityProbe, engine::Behaviour)
public:
    int calls = 0;
    // Held as a Ref and not a raw pointer, since the sender may be destroyed while the probe lives
    // on.
    engine::Ref<engine::Component> argument;
    static void Reflect(engine::TypeBuilder<AbilityProbe>& t) {
        // Binds the message name to the private method; without this line the broadcast would find
        // no handler and calls would stay at 0.
        t.Handler("OnTriggerAbility", &AbilityProbe::OnTriggerAbility);
    }

private:
    void OnTriggerAbility(engine::Component* ability) {
        ++calls;
        argument = ability;
    }
};
ENGINE_REGISTER_COMPONENT(AbilityProbe)

namespace {

using engine::LogLevel;
using engine::QuaternionMath;
using engine::Vector3;

// Adds what a scripted walk needs beyond the fixture: an object that waits for the arrival
// message, and the order that ties it to a destination and a heading.
class ScriptedWalkTest : public MovementTest {
protected:
    // An ability object with a listening child, as a responder hangs under its marker.
    AbilityProbe* AbilityObject(const std::string& name = "Lever") {
        engine::GameObject* lever = engine::GameObject::Create(name);
        lever->transform()->SetPosition({-10, 0, 5});
        // childProbe_ refers to the child of the latest object built, so a second call replaces
        // it.
        childProbe_ = Child(lever, "Responder")->AddComponent<AbilityProbe>();
        return lever->AddComponent<AbilityProbe>();
    }
    // Orders the walk as a responder does: destination first, then the waiting object.
    void WalkTo(Vector3 destination, float yaw, AbilityProbe* waiting) {
        movement_->SetGroundDestination(destination, QuaternionMath::Euler(0, yaw, 0), false);
        movement_->abilityObject = waiting;
        // Set last, because SetGroundDestination puts an idle Reduze into Moving and the walk is
        // meant to run under UsingAbility.
        hub_->CurrentCharacterState = E_CharacterStates::UsingAbility;
    }
    float Yaw() const { return reduze_->transform()->eulerAngles().y; }

    AbilityProbe* childProbe_ = nullptr;
};

// The cases pin the switch to running somewhere above 5 and at or below 12 units, and show that
// alwaysRun overrides the distance.
TEST_F(ScriptedWalkTest, LongWalksAreRunShortOnesWalkedUnlessAlwaysRun) {
    struct Case {
        Vector3 destination;
        bool alwaysRun;
        bool runs;
        int animationID;
        float agentSpeed;
    };
    const Case cases[] = {
        {{-10, 0, 2}, false, true, 2, 8.0f},   // 12 away
        {{-10, 0, -5}, false, false, 1, 4.0f}, // 5 away
        {{-10, 0, -5}, true, true, 2, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination.z);
        // Each case starts again from z -10, so the distances in the table hold: from -10 to 2 is
        // 12, from -10 to -5 is 5.
        movement_->OnTeleport({-10, 0, -10});
        Frames(2);
        movement_->SetGroundDestination(c.destination, QuaternionMath::Identity(), c.alwaysRun);
        EXPECT_EQ(State(), E_CharacterStates::Moving);
        EXPECT_EQ(movement_->isRunning, c.runs);
        // A quarter of a second lets the legs change to the walk or run animation before they are
        // read; 0 is their standing one.
        Frames(15);
        EXPECT_EQ(LimbID(creature_->legs), c.animationID);
        EXPECT_EQ(agent_->speed, c.agentSpeed);
        ASSERT_TRUE(Arrive());
        // 40 frames are about 0.67 s, enough for the half-second turn.
        Frames(40); // the final turn
        EXPECT_EQ(State(), E_CharacterStates::Idle);
        EXPECT_EQ(LimbID(creature_->legs), 0);
    }
}

TEST_F(ScriptedWalkTest, ArrivalTurnsToTheHeadingThenBroadcastsOnce) {
    AbilityProbe* lever = AbilityObject();
    WalkTo({-10, 0, -4}, 90.0f, lever);
    ASSERT_TRUE(Arrive());
    Frames(1);
    EXPECT_EQ(State(), E_CharacterStates::UsingAbility); // not a walk state: the turn leaves it alone
    EXPECT_EQ(lever->calls, 0);
    // The turn takes 0.5 s; the message comes at its end, to the object and its children.
    ASSERT_TRUE(Eng().RunUntil([&] { return lever->calls > 0; }, 60));
    // The heading is already exact when the message arrives, so a responder can rely on Reduze
    // facing its mark.
    EXPECT_NEAR(Yaw(), 90.0f, 0.01f);
    EXPECT_EQ(lever->calls, 1);
    EXPECT_EQ(childProbe_->calls, 1);
    EXPECT_EQ(lever->argument.Get(), lever);
    // The reference is emptied on delivery, which is what keeps the next 60 frames from sending
    // the message again.
    EXPECT_FALSE(movement_->abilityObject);
    EXPECT_TRUE(log_.Contains("[PlayerMovementController] OnTriggerAbility Lever"));
    Frames(60);
    EXPECT_EQ(lever->calls, 1);
}

TEST_F(ScriptedWalkTest, TurnPassesThroughRotatingBackToIdle) {
    // No ability waits here and the state is left as Moving, so the turn is free to show Rotating
    // and then Idle.
    movement_->SetGroundDestination({-10, 0, -6}, QuaternionMath::Euler(0, 180, 0), false);
    ASSERT_TRUE(Arrive());
    Frames(2);
    EXPECT_EQ(State(), E_CharacterStates::Rotating);
    EXPECT_EQ(LimbID(creature_->legs), 1); // the legs step round while turning
    Frames(40);
    EXPECT_EQ(State(), E_CharacterStates::Idle);
    // Half a turn may read as 180 or -180; adding 360 and taking the remainder gives 180 for both.
    EXPECT_NEAR(std::fmod(Yaw() + 360.0f, 360.0f), 180.0f, 0.01f);
}

TEST_F(ScriptedWalkTest, AMarkAlreadyFacedAndReachedTriggersInTheNextFrame) {
    AbilityProbe* lever = AbilityObject();
    // Place and heading are Reduze's own, so there is neither a walk nor a half-second turn to
    // wait for.
    WalkTo(Position(), Yaw(), lever);
    Frames(1);
    EXPECT_EQ(lever->calls, 1);
}

TEST_F(ScriptedWalkTest, APartialPathEndsAtTheWallAndStillTriggers) {
    AbilityProbe* lever = AbilityObject();
    // The mark is beyond the wall, so the end of the partial path has to count as arrival;
    // otherwise the ability would wait for ever.
    WalkTo({12, 0, -10}, 0.0f, lever);
    EXPECT_EQ(agent_->pathStatus(), engine::NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(Arrive());
    Frames(40);
    EXPECT_LT(Position().x, 5.0f);
    EXPECT_EQ(lever->calls, 1);
}

TEST_F(ScriptedWalkTest, WatchdogEndTriggersOnceAndTheWalkGoesOnWithoutASecondMessage) {
    AbilityProbe* lever = AbilityObject();
    WalkTo({-10, 0, 4}, 90.0f, lever);
    movement_->OnBusyAnimating(7);
    Frames(10);
    // The walk is 14 units long and only 10 frames old, so the watchdog fires well before arrival.
    // The message is checked without running a frame, so it must be sent within this call.
    hub_->LocationNotFound();
    EXPECT_EQ(lever->calls, 1);
    EXPECT_FALSE(movement_->busyAnimating);
    // The walk and its turn still finish as ordered, but the waiting object has been served, so
    // arrival must not send again.
    ASSERT_TRUE(Arrive());
    Frames(40);
    EXPECT_NEAR(Position().z, 4.0f, 0.1f);
    EXPECT_NEAR(Yaw(), 90.0f, 0.01f);
    EXPECT_EQ(lever->calls, 1);
}

TEST_F(ScriptedWalkTest, WatchdogWithNothingWaitingSendsNothing) {
    movement_->OnBusyAnimating(7);
    movement_->OnForceFinishAbility();
    // With an object waiting, the watchdog clears this flag, as the test above shows; with none it
    // must not touch it.
    EXPECT_TRUE(movement_->busyAnimating); // an ability sequence still runs: the watchdog leaves it
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(ScriptedWalkTest, AnAbilityObjectDestroyedDuringTheWalkIsDroppedWithoutAMessage) {
    for (bool watchdog : {false, true}) {
        SCOPED_TRACE(watchdog);
        // Cleared for each pass, so the log checks below speak of this pass only.
        log_.Clear();
        AbilityProbe* lever = AbilityObject("Crate");
        WalkTo({-10, 0, -6}, 0.0f, lever);
        Frames(5);
        // Destroyed five frames into a 4 unit walk, so the reference goes empty while Reduze is
        // still under way.
        engine::Destroy(lever->gameObject());
        Frames(1);
        // The second pass also fires the watchdog, so both ways of delivering meet the empty
        // reference.
        if (watchdog)
            movement_->OnForceFinishAbility();
        ASSERT_TRUE(Arrive());
        Frames(40);
        EXPECT_FALSE(movement_->abilityObject);
        EXPECT_FALSE(log_.Contains("OnTriggerAbility"));
        EXPECT_EQ(log_.Count(LogLevel::Error), 0);
        // Back to the start, so the second pass walks the same distance.
        movement_->OnTeleport({-10, 0, -10});
        Frames(2);
    }
}

TEST_F(ScriptedWalkTest, OffTheMeshAWalkIsIgnoredAndOnlyTheWatchdogDelivers) {
    AbilityProbe* lever = AbilityObject();
    // With the agent disabled no path can be made, so arrival never comes and cannot deliver the
    // message.
    agent_->SetEnabled(false);
    WalkTo({-10, 0, 0}, 0.0f, lever);
    // WalkTo has written UsingAbility by hand; going back to Idle lets the next call show that an
    // ignored walk does not set Moving.
    hub_->CurrentCharacterState = E_CharacterStates::Idle;
    movement_->SetGroundDestination({-10, 0, 0}, QuaternionMath::Identity(), false);
    EXPECT_EQ(State(), E_CharacterStates::Idle);
    Frames(30);
    EXPECT_EQ(lever->calls, 0);
    movement_->OnForceFinishAbility();
    EXPECT_EQ(lever->calls, 1);
}

TEST_F(ScriptedWalkTest, MachineEntryStateSurvivesTheWalk) {
    hub_->CurrentCharacterState = E_CharacterStates::EnteringKnittingMachine;
    movement_->SetGroundDestination({-10, 0, -6}, QuaternionMath::Identity(), false);
    // Unlike Idle, this state is not replaced by Moving when the walk begins, nor by Rotating or
    // Idle when it ends.
    EXPECT_EQ(State(), E_CharacterStates::EnteringKnittingMachine);
    ASSERT_TRUE(Arrive());
    Frames(40);
    EXPECT_EQ(State(), E_CharacterStates::EnteringKnittingMachine);
    EXPECT_FALSE(movement_->overrideRotation);
}

TEST_F(ScriptedWalkTest, TeleportMutesReduzeForHalfASecondAndAWalkRightAfterWorks) {
    // Turned away first, so that the identity rotation checked below proves the teleport resets
    // the heading.
    reduze_->transform()->SetRotation(QuaternionMath::Euler(0, 45, 0));
    movement_->OnTeleport({0, 0, 10});
    EXPECT_TRUE(hub_->DisableReduzeSFX);
    EXPECT_NEAR(Position().x, 0.0f, 1e-4f); // on the mesh's surface
    EXPECT_NEAR(Position().z, 10.0f, 1e-4f);
    EXPECT_NEAR(QuaternionMath::Angle(reduze_->transform()->rotation(), QuaternionMath::Identity()), 0.0f, 0.01f);
    // Ordered with no frame in between, so the agent has to be ready on the mesh as soon as
    // OnTeleport returns.
    movement_->SetGroundDestination({0, 0, 6}, QuaternionMath::Identity(), false);
    EXPECT_TRUE(agent_->hasPath());
    Frames(20); // 0.33 s
    EXPECT_TRUE(hub_->DisableReduzeSFX);
    // 20 and 12 frames make about 0.53 s, just past the half second of muting.
    Frames(12);
    EXPECT_FALSE(hub_->DisableReduzeSFX);
    ASSERT_TRUE(Arrive());
    EXPECT_NEAR(Position().z, 6.0f, 0.1f);
}

TEST_F(ScriptedWalkTest, OutsidePlayReduzeIsStoppedEveryFrame) {
    movement_->SetGroundDestination({-10, 0, 5}, QuaternionMath::Identity(), false);
    game_->CurrentGameState = GameState::IsMainMenu;
    // In half a second a run at speed 8 could cover up to 4 units, far more than the 0.2 allowed
    // below.
    Frames(30);
    EXPECT_TRUE(agent_->isStopped());
    EXPECT_NEAR(Position().z, -10.0f, 0.2f);
    EXPECT_EQ(State(), E_CharacterStates::Idle);
}

TEST_F(ScriptedWalkTest, ReturnMovementPossibleOnlyForCompletePaths) {
    engine::GameObject* near = engine::GameObject::Create("Near");
    near->transform()->SetPosition({0, 0, 0});
    engine::GameObject* beyond = engine::GameObject::Create("Beyond");
    beyond->transform()->SetPosition({12, 0, 0});
    EXPECT_TRUE(movement_->OnReturnMovementPossible(near));
    // A partial path towards this point exists, as the wall test shows, but a way back must be
    // complete to count.
    EXPECT_FALSE(movement_->OnReturnMovementPossible(beyond));
    EXPECT_FALSE(movement_->OnReturnMovementPossible(nullptr));
}

} // namespace
} // namespace brisal::test
