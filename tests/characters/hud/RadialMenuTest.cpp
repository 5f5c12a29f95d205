// The controller radial menus: opening on a trigger, the gates that keep them shut, the pointer
// following the stick, choosing the nearest wheel button and pressing it on release, and the close.

#include "tests/characters/hud/HudFixture.h"

#include <cmath>
#include <functional>

namespace brisal::test {
namespace {

using engine::Vector3;

// Plays a controller user: sets trigger and stick, steps frames, and checks the menu state, the
// highlighted button and the presses that reach it. Pulling a trigger opens its wheel, the stick
// turns the pointer, and on Reduze's wheel the selector highlights the nearest button. Letting go
// either presses that button and passes through closing, or goes straight to closed. Input stays
// as set until a test changes it; in the input calls false means the right side and true the left.
class RadialMenuTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Set after the base has made the hub and before the HUD's first frame, so the HUD starts
        // in the wheel layout.
        hub_->CurrentControlScheme = E_ControlScheme::Controller;
        StartHud();
    }
    /// Pushes the right stick toward Reduze's wheel button `index` (0 at the top, clockwise; a
    /// fraction aims between two).
    void AimAt(float index) {
        // The angles match the fixture's button circle. Index 4.3 gives 154.8 degrees, a stick of
        // about (0.43, -0.90).
        const float angle = 2.0f * 3.14159265f * static_cast<float>(index) / 10.0f;
        Input().SetStick(false, {std::sin(angle), std::cos(angle)});
    }
    E_RadialMenuState State() const { return ui_->CurrentRadialMenuState; }
    engine::GameObject* Selected() const { return selector_->currentButtonSelected.Get(); }
    // A call adds a new child with its own count, so a probe sees only presses made after it was
    // added.
    PressProbe* Probe(const engine::Ref<engine::GameObject>& button) {
        return Child(button.Get(), "Effect")->AddComponent<PressProbe>(); // the message reaches children too
    }
};

TEST_F(RadialMenuTest, RightTriggerOpensReduzesWheelTheStickChoosesAndReleaseConfirms) {
    EXPECT_FALSE(hud_->AbilitiesCanvasGroup->gameObject()->activeSelf());
    EXPECT_TRUE(hud_->AbilitiesControllerCanvasGroup->gameObject()->activeSelf());
    PressProbe* push = Probe(hud_->PushButtonRadial);
    PressProbe* stamp = Probe(hud_->StampButtonRadial);

    Input().SetTrigger(false, 0.1f);
    Frames(3);
    EXPECT_EQ(State(), E_RadialMenuState::closed);
    EXPECT_EQ(Selected(), nullptr);

    Input().SetTrigger(false, 0.2f);
    Input().SetStick(false, {0.2f, -0.2f}); // inside the dead square
    Frames(3);
    EXPECT_EQ(State(), E_RadialMenuState::opened);
    EXPECT_TRUE(hud_->AbilitiesControllerCanvasGroup->interactable);
    EXPECT_EQ(Scale(hud_->ReduzeAbilitySelector), Vector3(0, 0, 0));
    EXPECT_GT(Scale(hud_->ReduzeAbilityRadialButtons).x, 0.0f);

    AimAt(1);
    Frames(2);
    EXPECT_EQ(Scale(hud_->ReduzeAbilitySelector), Vector3(1, 1, 1));
    // Clockwise is a negative turn about z. An angle reported as 324 is folded to -36 by
    // remainder().
    EXPECT_NEAR(std::remainder(pointer_->transform()->localEulerAngles().z, 360.0f), -36.0f, 0.1f);
    EXPECT_EQ(Selected(), hud_->PushButtonRadial.Get());
    EXPECT_EQ(Scale(hud_->PushButtonRadial), Vector3(1.2f, 1.2f, 0));

    // The highlight follows the stick, however near the first choice was.
    AimAt(4.3f);
    // 4.3 lies 10.8 degrees from Stamp at 144 and 25.2 from Pickup at 180, so Stamp wins, and Push
    // must return to its normal scale.
    Frames(2);
    EXPECT_EQ(Selected(), hud_->StampButtonRadial.Get());
    EXPECT_EQ(Scale(hud_->PushButtonRadial), Vector3(1, 1, 1));
    EXPECT_EQ(Scale(hud_->StampButtonRadial), Vector3(1.2f, 1.2f, 0));

    // The release presses the highlighted button once, drops the highlight and starts the close;
    // pressedButton stays set until the close is done.
    Input().SetTrigger(false, 0.0f);
    Frames(2);
    EXPECT_EQ(stamp->presses(), 1);
    EXPECT_EQ(push->presses(), 0);
    EXPECT_TRUE(hud_->pressedButton);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(Scale(hud_->StampButtonRadial), Vector3(1, 1, 1));
    EXPECT_EQ(State(), E_RadialMenuState::closing);

    // 2 + 25 frames are 0.45 s, still short of the half second; the next 10 bring it to about 0.62
    // s.
    Frames(25);
    EXPECT_EQ(State(), E_RadialMenuState::closing);
    Frames(10); // 0.5 s after the release
    EXPECT_EQ(State(), E_RadialMenuState::closed);
    EXPECT_FALSE(hud_->pressedButton);
    EXPECT_FALSE(hud_->AbilitiesControllerCanvasGroup->interactable);
    EXPECT_EQ(stamp->presses(), 1);
    Frames(30);
    EXPECT_EQ(Scale(hud_->ReduzeAbilityRadialButtons), Vector3(0, 0, 0));
}

TEST_F(RadialMenuTest, HoldingTheTriggerAgainWhileClosingKeepsTheWheelOpen) {
    AimAt(2);
    Input().SetTrigger(false, 1.0f);
    Frames(3);
    Input().SetTrigger(false, 0.0f);
    Frames(2);
    // The wheel is still closing here. The 40 held frames, about 0.67 s, outlast the half-second
    // close, which must not shut the wheel while the trigger is held.
    Input().SetTrigger(false, 1.0f);
    Frames(40);
    EXPECT_EQ(State(), E_RadialMenuState::opened);
    EXPECT_TRUE(hud_->pressedButton);
}

TEST_F(RadialMenuTest, AReleaseWithNothingPressableClosesAtOnce) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"no button on the wheel",
         [&] {
             for (const auto& button : selector_->AllButtons)
                 button->SetActive(false);
         }},
        {"the highlighted button is disabled",
         [&] { hud_->JumpButtonRadial->GetComponent<engine::Button>()->SetInteractable(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        PressProbe* jump = Probe(hud_->JumpButtonRadial);
        AimAt(3);
        Input().SetTrigger(false, 1.0f);
        Frames(3);
        Input().SetTrigger(false, 0.0f);
        // Two frames are enough, because without a press there is no half-second closing phase.
        Frames(2);
        EXPECT_EQ(State(), E_RadialMenuState::closed);
        EXPECT_EQ(jump->presses(), 0);
        Frames(16); // the disabled highlight is dropped a quarter second later
        EXPECT_EQ(Selected(), nullptr);
        EXPECT_EQ(Scale(hud_->JumpButtonRadial), Vector3(1, 1, 1));
    }
}

TEST_F(RadialMenuTest, LeftSideOpensRovuzasWheelSteeredByTheLeftStick) {
    Input().SetTrigger(true, 1.0f);
    Input().SetStick(true, {0.1f, -0.1f});
    Frames(3);
    EXPECT_EQ(State(), E_RadialMenuState::opened);
    EXPECT_NEAR(Scale(hud_->RovuzaAbilityRadialButtons).x, 1.0f, 1e-4f);
    EXPECT_EQ(Scale(hud_->RovuzaAbilitySelector), Vector3(0, 0, 0));
    EXPECT_EQ(Scale(hud_->ReduzeAbilitySelector), Vector3(0, 0, 0));
    EXPECT_EQ(Scale(hud_->ReduzeAbilityRadialButtons), Vector3(0, 0, 0));

    // Only the direction counts: (0.5, 0.5) is 45 degrees clockwise from the top, though the stick
    // is not pushed fully out.
    Input().SetStick(true, {0.5f, 0.5f});
    Frames(2);
    EXPECT_EQ(Scale(hud_->RovuzaAbilitySelector), Vector3(1, 1, 1));
    EXPECT_NEAR(std::remainder(hud_->RovuzaAbilitySelector->transform()->localEulerAngles().z, 360.0f), -45.0f,
                0.1f);
}

TEST_F(RadialMenuTest, TriggersDoNothingInShotsMenusAbilitiesOrWithTheHudHidden) {
    struct Case {
        const char* what;
        std::function<void()> gate;
    };
    const Case cases[] = {
        {"fixed shot (lerp)", [&] { hub_->CurrentCameraState = E_CameraStates::FixedCinematicPositionLerp; }},
        {"fixed shot (fade)", [&] { hub_->CurrentCameraState = E_CameraStates::FixedCinematicPositionFade; }},
        {"HUD force-hidden", [&] { hud_->OnForceHideUI(); }},
        {"in a menu", [&] { game_->CurrentGameState = GameState::IsMainMenu; }},
        {"using an ability", [&] { hub_->CurrentCharacterState = E_CharacterStates::UsingAbility; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These four lines open the gates again before the row shuts its own, so a failure points
        // at that one condition. OnNormalUI undoes the force-hide row.
        hud_->OnNormalUI();
        hub_->CurrentCameraState = E_CameraStates::Reduze;
        hub_->CurrentCharacterState = E_CharacterStates::Idle;
        game_->CurrentGameState = GameState::IsGame;
        c.gate();
        Input().SetTrigger(false, 1.0f);
        Frames(3);
        EXPECT_EQ(State(), E_RadialMenuState::closed);
        EXPECT_EQ(Scale(hud_->ReduzeAbilityRadialButtons), Vector3(0, 0, 0));
        // Lets go, so that the next row begins with a fresh pull and not with a trigger already
        // held.
        Input().SetTrigger(false, 0.0f);
        Frames(1);
    }
}

TEST_F(RadialMenuTest, OtherSchemesShowTheBarAndIgnoreTheTriggers) {
    // Changed after the HUD has started with the controller, so the layout has to switch while
    // running.
    hub_->CurrentControlScheme = E_ControlScheme::Keyboard;
    Input().SetTrigger(false, 1.0f);
    Frames(3);
    EXPECT_TRUE(hud_->AbilitiesCanvasGroup->gameObject()->activeSelf());
    EXPECT_FALSE(hud_->AbilitiesControllerCanvasGroup->gameObject()->activeSelf());
    EXPECT_EQ(State(), E_RadialMenuState::closed);
}

} // namespace
} // namespace brisal::test
