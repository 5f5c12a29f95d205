// The machine visits through the HUD mediator: each machine's toggle, completion and exit with the
// three states, the late completions an exit must cancel, a magnet visit completed once, and a
// magnet stand whose train cannot name the machine.

#include "tests/characters/hud/UIManagerFixture.h"

#include "core/save/Serializer.h"
#include "tests/support/LogLines.h"

#include "engine/ui/Button.h"
#include "engine/ui/PersistentEvent.h"

namespace brisal::test {
namespace {

using Char = E_CharacterStates;
using Rov = E_RovuzaCharacterStates;
using Cam = E_CameraStates;

TEST_F(MachinesTest, AKnittingVisitWalksInOpensTheScreenAndTheExitButtonLeaves) {
    ui_->OnToggleKnittingMachine(knitting_);
    EXPECT_TRUE(log_.Contains("[UIManager] Enter KnittingMachine KnittingMachine"));
    ExpectStates(Char::EnteringKnittingMachine, Rov::EnteringKnittingMachine, Cam::Rovuza);
    EXPECT_EQ(camera_->KnittingMachineLookAt.Get(), knitting_->CameraPosition->transform());
    EXPECT_FALSE(capsule_->enabled());
    EXPECT_TRUE(hud_->ForceHideUI);

    ASSERT_TRUE(ArriveIn(Char::InKnittingMachine)); // the walk, the turn to the mark's heading
    ExpectStates(Char::InKnittingMachine, Rov::InKnittingMachine, Cam::EnteredKnittingMachine);
    const engine::Vector3 mark = knitting_->ReduzeEnterObject->transform()->position();
    EXPECT_LT(glm::distance(engine::Vector2(Position().x, Position().z), engine::Vector2(mark.x, mark.z)),
              0.01f);
    EXPECT_NEAR(reduze_->transform()->eulerAngles().y, 90.0f, 0.5f);
    EXPECT_TRUE(knittingScreen_->GeneralPanel->interactable);
    EXPECT_EQ(knittingScreen_->reduzeObject.Get(), reduze_);
    EXPECT_TRUE(knitting_->ParticleSystemArm->activeSelf());

    // The screen's exit button, as scene data binds it: the toggle with no machine, given either no
    // argument or a null object.
    for (bool nullArgument : {false, true}) {
        SCOPED_TRACE(nullArgument);
        if (nullArgument) {
            ui_->OnToggleKnittingMachine(knitting_);
            ASSERT_TRUE(ArriveIn(Char::InKnittingMachine));
        }
        engine::Button* exit = engine::GameObject::Create("Exit")->AddComponent<engine::Button>();
        engine::PersistentCall call;
        call.target = ui_->gameObject();
        call.component = "UIManager";
        call.method = engine::Name("OnToggleKnittingMachine");
        if (nullArgument) {
            call.hasArgument = true;
            call.argument = engine::Value(static_cast<engine::Object*>(nullptr));
        }
        exit->onClick.persistent.Add(call);
        log_.Clear();
        exit->onClick.Invoke();
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
        EXPECT_TRUE(log_.Contains("[UIManager] Exit KnittingMachine"));
        ExpectLeft();
        EXPECT_EQ(State(), Char::Moving); // walking to the exit mark
        EXPECT_TRUE(capsule_->enabled());
        EXPECT_FALSE(hud_->ForceHideUI);
        EXPECT_FALSE(knittingScreen_->GeneralPanel->interactable);
        EXPECT_FALSE(knitting_->ParticleSystemArm->activeSelf());
        EXPECT_EQ(ui_->CurrentKnittingMachine.Get(), nullptr);
        ASSERT_TRUE(Arrive());
        EXPECT_LT(glm::distance(Position(), knitting_->ReduzeExitObject->transform()->position()), 0.1f);
    }
}

TEST_F(MachinesTest, AKnittingOrBlueprintToggleWhileWalkingInLeaves) {
    for (bool knitting : {true, false}) {
        SCOPED_TRACE(knitting);
        if (knitting)
            ui_->OnToggleKnittingMachine(knitting_);
        else
            ui_->OnToggleBluePrintMachine(blueprint_);
        Frames(10);
        if (knitting)
            ui_->OnToggleKnittingMachine(nullptr);
        else
            ui_->OnToggleBluePrintMachine(nullptr);
        ExpectLeft();
        EXPECT_EQ(State(), Char::Moving);
        ASSERT_TRUE(Arrive());
        Frames(60);
        EXPECT_EQ(State(), Char::Idle);
        EXPECT_EQ(ui_->CurrentKnittingMachine.Get(), nullptr);
        EXPECT_EQ(ui_->CurrentBluePrintMachine.Get(), nullptr);
    }
}

TEST_F(MachinesTest, TheCancelButtonLeavesTheKnittingMachineOnlyWhenNothingIsKnitted) {
    ui_->OnToggleKnittingMachine(knitting_);
    ASSERT_TRUE(ArriveIn(Char::InKnittingMachine));
    knittingScreen_->runningPatcher = true;
    movement_->CancelButton();
    EXPECT_EQ(State(), Char::InKnittingMachine);
    knittingScreen_->runningPatcher = false;
    movement_->CancelButton();
    ExpectLeft();
    EXPECT_EQ(ui_->CurrentKnittingMachine.Get(), nullptr);
}

TEST_F(MachinesTest, ABlueprintVisitStartsTheMachineShowsItsScreenAndTheExitShutsItDownFirst) {
    ui_->OnToggleBluePrintMachine(nullptr); // no machine given or current: ignored
    EXPECT_EQ(State(), Char::Idle);
    ui_->OnToggleBluePrintMachine(blueprint_);
    EXPECT_TRUE(log_.Contains("[UIManager] Enter BluePrintMachine BluePrintMachine"));
    ExpectStates(Char::EnteringBluePrintMachine, Rov::EnteringBluePrintMachine, Cam::Rovuza);
    EXPECT_EQ(camera_->BluePrintMachineLookAt.Get(), blueprint_->CameraPosition->transform());
    EXPECT_TRUE(capsule_->enabled());
    ASSERT_TRUE(ArriveIn(Char::InBluePrintMachine));
    ExpectStates(Char::InBluePrintMachine, Rov::InBluePrintMachine, Cam::EnteredBluePrintMachine);
    EXPECT_FALSE(blueprintScreen_->InBluePrintMachine) << "the screen waits for the start-up";
    Seconds(4.3f); // 0.2 s to wake, 4 s of start-up
    EXPECT_TRUE(blueprintScreen_->InBluePrintMachine);
    EXPECT_TRUE(blueprintScreen_->thisCanvasGroup->interactable);

    // Lane buttons 0..3 flip their arm; others and a won game are ignored.
    ui_->OnBluePrintMachineButton(0);
    ui_->OnBluePrintMachineButton(3);
    ui_->OnBluePrintMachineButton(4);
    ui_->OnBluePrintMachineButton(-1);
    EXPECT_EQ(game_mini_->Button1Value, 1);
    EXPECT_EQ(game_mini_->Button4Value, 1);
    EXPECT_EQ(game_mini_->Button2Value + game_mini_->Button3Value, 0);
    game_mini_->IsSuccess = true;
    ui_->OnBluePrintMachineButton(0);
    EXPECT_EQ(game_mini_->Button1Value, 1);

    // Cancel goes through the screen's exit: the machine shuts down, then sends Reduze out.
    movement_->CancelButton();
    EXPECT_FALSE(blueprintScreen_->InBluePrintMachine);
    EXPECT_EQ(State(), Char::InBluePrintMachine);
    movement_->CancelButton(); // the screen is closed: nothing more
    Seconds(9.2f); // the shut-down waits a blueprint flight (6 s on Easy), then 3 s
    EXPECT_TRUE(log_.Contains("[UIManager] Exit BluePrintMachine"));
    ExpectLeft();
    EXPECT_EQ(ui_->CurrentBluePrintMachine.Get(), nullptr);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "[UIManager] Exit BluePrintMachine"), 1);
}

// Memory and moon memory: used where Reduze stands; Idle for 2 s, then the completion.
TEST_F(MachinesTest, MemoryVisitsCompleteAfterTwoSecondsAndTheMachineLeavesByItself) {
    struct Case {
        bool moon;
        Cam inVisitCamera;
        const char* enter;
        const char* exit;
    };
    const Case cases[] = {
        {false, Cam::Rovuza, "[UIManager] Enter MemoryMachine MemoryMachine",
         "[UIManager] Exit MemoryMachine"},
        {true, Cam::Idle, "[UIManager] Enter MoonMemoryMachine MoonMemoryMachine",
         "[UIManager] Exit MoonMemoryMachine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moon);
        hub_->CurrentCameraState = Cam::Idle;
        if (c.moon) {
            ui_->OnToggleMoonMemoryMachine(moon_);
            EXPECT_FALSE(moonMarker_->IsReady);
        } else {
            ui_->OnToggleMemoryMachine(memory_);
        }
        EXPECT_TRUE(log_.Contains(c.enter));
        ExpectStates(Char::Idle, Rov::EnteringMemoryMachine, c.inVisitCamera); // the stop
        Seconds(1.9f);
        EXPECT_EQ(State(), Char::Idle);
        Seconds(0.2f);
        EXPECT_EQ(State(), Char::EnteringMemoryMachine);
        EXPECT_EQ(hub_->CurrentCameraState, c.inVisitCamera);
        EXPECT_TRUE(c.moon ? moon_->machineActive : memory_->machineActive);

        Seconds(3.1f); // the narration's length
        EXPECT_TRUE(log_.Contains(c.exit));
        ExpectLeft();
        EXPECT_EQ(State(), Char::Idle);
        EXPECT_EQ(ui_->CurrentMemoryMachine.Get(), nullptr);
        EXPECT_EQ(ui_->CurrentMoonMemoryMachine.Get(), nullptr);
    }
    // The memory machine's end granted its memory once: counted in the Meadows and saved.
    EXPECT_EQ(feedback_->memoriesFoundMeadows, 1);
    EXPECT_EQ(Serializer::OnLoadInt("memoriesFoundMeadows"), 1);
    EXPECT_TRUE(memory_->isComplete);
}

TEST_F(MachinesTest, AMemoryMachineWithoutANarrationLeavesAtOnceWithTheReward) {
    memory_->AudioObject.reset();
    ui_->OnToggleMemoryMachine(memory_);
    Seconds(2.1f);
    ExpectLeft();
    EXPECT_EQ(ui_->CurrentMemoryMachine.Get(), nullptr);
    EXPECT_EQ(feedback_->memoriesFoundMeadows, 1);
    EXPECT_EQ(Errors(log_, {"MemoryMachine", "AudioObject"}), 1);
}

// Off the mesh the stop leaves the entering state, so a second toggle leaves: the 2 s completion
// must not revive the visit afterwards (it would activate a machine that is no longer current).
TEST_F(MachinesTest, AnExitWithinTwoSecondsCancelsTheMemoryCompletions) {
    OffTheMesh();
    for (bool moon : {false, true}) {
        SCOPED_TRACE(moon);
        if (moon)
            ui_->OnToggleMoonMemoryMachine(moon_);
        else
            ui_->OnToggleMemoryMachine(memory_);
        EXPECT_EQ(State(), Char::EnteringMemoryMachine);
        Seconds(1.0f);
        if (moon)
            ui_->OnToggleMoonMemoryMachine(nullptr);
        else
            ui_->OnToggleMemoryMachine(nullptr);
        ExpectLeft();
        Seconds(2.0f);
        EXPECT_EQ(State(), Char::Idle);
        ExpectLeft();
        EXPECT_FALSE(memory_->machineActive);
        EXPECT_FALSE(moon_->machineActive);
    }
    EXPECT_FALSE(ui_->IsInvoking());
}

// On the mesh a second toggle within 2 s is another entry (Reduze stands Idle): one completion only.
TEST_F(MachinesTest, TwoEntriesWithinTwoSecondsActivateTheMemoryMachineOnce) {
    ui_->OnToggleMemoryMachine(memory_);
    Seconds(1.0f);
    ui_->OnToggleMemoryMachine(nullptr);
    Seconds(1.1f);
    EXPECT_FALSE(memory_->machineActive) << "the first entry's completion was replaced";
    Seconds(1.0f);
    EXPECT_TRUE(memory_->machineActive);
    EXPECT_EQ(State(), Char::EnteringMemoryMachine);
}

TEST_F(MachinesTest, AMagnetVisitTakesTwoSecondsForTheCameraAndThreeMoreBeforeTheExitWorks) {
    ui_->OnToggleMagnetMachine(stand_);
    EXPECT_TRUE(log_.Contains("[UIManager] Enter MagnetMachine MagnetStand"));
    ExpectStates(Char::Idle, Rov::EnteringMagnetMachine, Cam::Rovuza);
    EXPECT_EQ(camera_->MagnetMachineLookAt.Get(), stop0_->CameraStaticLocation->transform());
    EXPECT_TRUE(hud_->ForceHideUI);
    Seconds(1.9f);
    EXPECT_EQ(hub_->CurrentCameraState, Cam::Rovuza);
    Seconds(0.2f);
    EXPECT_EQ(hub_->CurrentCameraState, Cam::EnteredMagnetMachine);
    EXPECT_EQ(hub_->CurrentRovuzaCharacterState, Rov::InMagnetMachine);
    Seconds(2.0f); // the train activates the powered machine 2 s later and shows its screen
    EXPECT_TRUE(stop0_->MachineActive);
    EXPECT_TRUE(magnetScreen_->showUI);
    ui_->OnMagnetMachineButton(2);
    ui_->OnMagnetMachineButton(7);
    EXPECT_EQ(stop0_->stingerPosition, 1);

    movement_->CancelButton(); // Reduze is not yet InMagnetMachine: the exit does not work
    EXPECT_EQ(hub_->CurrentCameraState, Cam::EnteredMagnetMachine);
    Seconds(1.0f);
    EXPECT_EQ(State(), Char::InMagnetMachine);
    movement_->CancelButton();
    EXPECT_TRUE(log_.Contains("[UIManager] Exit MagnetMachine"));
    ExpectLeft();
    EXPECT_EQ(State(), Char::Idle);
    EXPECT_FALSE(stop0_->MachineActive);
    EXPECT_FALSE(magnetScreen_->showUI);
    EXPECT_FALSE(hud_->ForceHideUI);
    EXPECT_EQ(ui_->CurrentMagnetMachine.Get(), nullptr);
    EXPECT_EQ(camera_->MagnetMachineLookAt.Get(), nullptr);
}

// Left between the completion and the character's state: the 3 s completion must not follow.
TEST_F(MachinesTest, AnExitBeforeFiveSecondsCancelsTheMagnetCharacterCompletion) {
    ui_->OnToggleMagnetMachine(stand_);
    Seconds(2.5f);
    ui_->OnToggleMagnetMachine(nullptr);
    ExpectLeft();
    Seconds(4.0f);
    EXPECT_EQ(State(), Char::Idle);
    ExpectLeft();
    EXPECT_FALSE(stop0_->MachineActive) << "the train's pending activation went with the visit";
    EXPECT_FALSE(ui_->IsInvoking());
}

// Off the mesh Reduze stays EnteringMagnetMachine until 5 s in, so the Activate watchdog's end finds
// the visit still entering: it must not complete it a second time.
TEST_F(MachinesTest, TheAbilityWatchdogDoesNotCompleteAMagnetVisitTwice) {
    OffTheMesh();
    ui_->OnToggleMagnetMachine(stand_);
    Seconds(4.1f);
    ASSERT_TRUE(stop0_->MachineActive);
    ui_->OnMagnetMachineButton(2);
    ASSERT_EQ(State(), Char::EnteringMagnetMachine);
    movement_->OnForceFinishAbility();
    Seconds(0.95f);
    EXPECT_EQ(State(), Char::InMagnetMachine) << "the character state still comes 5 s after the toggle";
    Seconds(2.5f);
    EXPECT_EQ(stop0_->stingerPosition, 1) << "the machine was not activated again";

    // The watchdog may also come first: the 2 s completion then does nothing more.
    ui_->OnToggleMagnetMachine(nullptr);
    ui_->OnToggleMagnetMachine(stand_);
    movement_->OnForceFinishAbility();
    EXPECT_EQ(hub_->CurrentCameraState, Cam::EnteredMagnetMachine);
    Seconds(4.5f);
    ui_->OnMagnetMachineButton(2);
    Seconds(2.0f);
    EXPECT_EQ(stop0_->stingerPosition, 1);
}

TEST_F(MachinesTest, AMagnetStandWithoutATrainOrMachineAtTheStopKeepsNoCameraTargetAndStillLetsReduzeOut) {
    struct Case {
        const char* what;
        bool train;
        int stop;
        const char* says;
    };
    const Case cases[] = {
        {"no train", false, 0, "no train"},
        {"stop past the list", true, 1, "no magnet machine at stop 1"},
        {"no stop", true, -1, "no magnet machine at stop -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.Clear();
        stand_->MagnetMachineBehaviour = c.train ? train_ : nullptr;
        train_->CurrentStop = c.stop;
        camera_->MagnetMachineLookAt = knitting_->CameraPosition->transform(); // a stale target
        ui_->OnToggleMagnetMachine(stand_);
        EXPECT_EQ(Errors(log_, {"[UIManager]", "MagnetStand", c.says}), 1);
        EXPECT_EQ(camera_->MagnetMachineLookAt.Get(), nullptr);
        EXPECT_EQ(hub_->CurrentRovuzaCharacterState, Rov::EnteringMagnetMachine);
        Seconds(2.1f);
        EXPECT_EQ(hub_->CurrentCameraState, Cam::EnteredMagnetMachine);
        ui_->OnForceExitMagnetMachine();
        ExpectLeft();
        EXPECT_EQ(ui_->CurrentMagnetMachine.Get(), nullptr);
    }
}

TEST_F(MachinesTest, AnUnpoweredMagnetMachineNarratesThenSendsReduzeOut) {
    stop0_->GotPower = false;
    stop0_->AudioObject = Narration("NoPower", 1.5);
    ui_->OnToggleMagnetMachine(stand_);
    Seconds(4.1f);
    EXPECT_FALSE(magnetScreen_->showUI);
    EXPECT_EQ(hub_->CurrentCameraState, Cam::EnteredMagnetMachine);
    Seconds(1.5f);
    ExpectLeft();
    EXPECT_EQ(ui_->CurrentMagnetMachine.Get(), nullptr);
}

TEST_F(MachinesTest, OperationsOnTheCurrentMachineDoNothingWithoutOne) {
    const E_CharacterStates before = State();
    const E_RovuzaCharacterStates rovuza = hub_->CurrentRovuzaCharacterState;
    ui_->OnBluePrintMachineButton(0);
    ui_->OnMagnetMachineButton(0);
    ui_->OnForceExitBluePrintMachine();
    ui_->OnForceExitMagnetMachine();
    ui_->OnFakeKnittingMachineActivateMachine();
    ui_->OnEnteredKnittingMachineComplete();
    ui_->OnEnteredBluePrintMachineComplete();
    ui_->OnEnteredMemoryMachineComplete();
    ui_->OnEnteredMoonMemoryMachineComplete();
    ui_->OnEnteredMagnetMachineComplete();
    ui_->OnEnteredMagnetMachineCameraComplete();
    ExpectStates(before, rovuza, Cam::Idle);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(MachinesTest, TheTutorialEntryLeavesTheStatesToTheScriptAndItsExitLeavesTheMachine) {
    ui_->OnEnterTutorialKnittingMachine(knitting_);
    ExpectStates(Char::Moving, Rov::EnteringKnittingMachine, Cam::Idle);
    EXPECT_FALSE(capsule_->enabled());
    ASSERT_TRUE(Arrive());
    Frames(60);
    EXPECT_EQ(State(), Char::Idle) << "the arrival does not complete a scripted visit";
    ui_->OnFakeKnittingMachineActivateMachine();
    EXPECT_TRUE(knitting_->ParticleSystemArm->activeSelf());
    ui_->OnExitTutorialKnittingMachine();
    ExpectLeft();
    EXPECT_TRUE(capsule_->enabled());
    EXPECT_FALSE(knitting_->ParticleSystemArm->activeSelf());
    EXPECT_EQ(ui_->CurrentKnittingMachine.Get(), nullptr);
}

} // namespace
} // namespace brisal::test
