// The menu buttons at the start of Reduze's frame: the pause keys per scheme, cancel before
// accept, the accept press, and the directional pad's selection moves with their repeat.

#include "tests/characters/movement/MovementFixture.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace brisal::test {
namespace {

using engine::KeyCode;

class MenuButtonsTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        events_->sendNavigationEvents = false; // only the movement component moves the selection here
        for (int i = 0; i < 3; ++i) {
            buttons_[i] = engine::GameObject::Create("Button" + std::to_string(i))->AddComponent<engine::Button>();
            buttons_[i]->navigation.mode = engine::NavigationMode::Explicit;
            buttons_[i]->onClick.AddListener([this, i] { ++clicks_[i]; });
        }
        // A row of three, and an "up" neighbour for the middle one.
        buttons_[0]->navigation.selectOnRight = buttons_[1];
        buttons_[1]->navigation.selectOnRight = buttons_[2];
        buttons_[1]->navigation.selectOnLeft = buttons_[0];
        buttons_[1]->navigation.selectOnUp = buttons_[0];
        events_->SetSelectedGameObject(buttons_[0]->gameObject());
    }
    void Tap(KeyCode key) {
        Input().PressKey(key);
        Frames(1);
        Input().ReleaseKey(key);
        Frames(1);
    }
    engine::GameObject* Selected() const { return events_->currentSelectedGameObject(); }
    /// The pad and the buttons steer a menu's selection; in play the HUD clears any selection.
    void InMenu() { game_->CurrentGameState = GameState::IsMainMenu; }
    bool MenuOpened() const { return log_.Contains("[MenuController] Main menu"); }

    engine::Button* buttons_[3] = {};
    int clicks_[3] = {};
};

TEST_F(MenuButtonsTest, PauseOpensByEscapeOrStartUnlessTheHudIsForceHidden) {
    struct Case {
        E_ControlScheme scheme;
        KeyCode key;
        bool hidden;
        bool opens;
    };
    const Case cases[] = {
        {E_ControlScheme::Mouse, KeyCode::Escape, false, true},
        {E_ControlScheme::Keyboard, KeyCode::Escape, false, true},
        {E_ControlScheme::Keyboard, KeyCode::Escape, true, false},
        {E_ControlScheme::Controller, KeyCode::Escape, false, false},
        {E_ControlScheme::Controller, KeyCode::JoystickButton7, false, true},
        {E_ControlScheme::Controller, KeyCode::JoystickButton7, true, false},
        {E_ControlScheme::Mouse, KeyCode::JoystickButton7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scheme) * 1000 + static_cast<int>(c.key));
        log_.Clear();
        game_->CurrentGameState = GameState::IsGame;
        hub_->CurrentControlScheme = c.scheme;
        hud_->ForceHideUI = c.hidden;
        Tap(c.key);
        EXPECT_EQ(MenuOpened(), c.opens);
        EXPECT_EQ(game_->CurrentGameState == GameState::IsMainMenu, c.opens);
    }
}

TEST_F(MenuButtonsTest, PauseKeysWorkWhileReduzeIsBusy) {
    movement_->OnBusyAnimating(4);
    Tap(KeyCode::Escape);
    EXPECT_TRUE(MenuOpened());
}

TEST_F(MenuButtonsTest, AcceptPressesTheSelectedButtonAndCancelComesFirst) {
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    InMenu();
    Tap(KeyCode::JoystickButton0);
    EXPECT_EQ(clicks_[0], 1);

    // Cancel and accept (and start) let go in one frame: only cancel.
    for (KeyCode key : {KeyCode::JoystickButton1, KeyCode::JoystickButton0, KeyCode::JoystickButton7})
        Input().PressKey(key);
    Frames(1);
    for (KeyCode key : {KeyCode::JoystickButton1, KeyCode::JoystickButton0, KeyCode::JoystickButton7})
        Input().ReleaseKey(key);
    Frames(1);
    EXPECT_EQ(clicks_[0], 1);
    EXPECT_FALSE(MenuOpened());

    events_->SetSelectedGameObject(nullptr);
    ui_->prevSelected.Reset(); // else the HUD selects the last button again
    Tap(KeyCode::JoystickButton0); // nothing selected: nothing pressed
    EXPECT_EQ(clicks_[0], 1);
}

TEST_F(MenuButtonsTest, PadMovesTheSelectionAtOnceThenRepeatsEveryFifteenHundredths) {
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    InMenu();
    Input().SetDPad({1, 0});
    Frames(2); // the pad value reaches the controller manager, then the movement
    EXPECT_EQ(Selected(), buttons_[1]->gameObject());
    Frames(6); // 0.1 s: still held off
    EXPECT_EQ(Selected(), buttons_[1]->gameObject());
    Frames(4);
    EXPECT_EQ(Selected(), buttons_[2]->gameObject());

    // Letting go clears the hold-off: the next push moves at once.
    Input().SetDPad({0, 0});
    Frames(2);
    events_->SetSelectedGameObject(buttons_[1]->gameObject());
    Input().SetDPad({-1, 0});
    Frames(2);
    EXPECT_EQ(Selected(), buttons_[0]->gameObject());
}

TEST_F(MenuButtonsTest, ADiagonalPadMovesSidewaysNeverUp) {
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    InMenu();
    events_->SetSelectedGameObject(buttons_[1]->gameObject());
    Input().SetDPad({1, 1});
    Frames(2);
    EXPECT_EQ(Selected(), buttons_[2]->gameObject());
}

TEST_F(MenuButtonsTest, PadWithoutAButtonSelectedDoesNothing) {
    hub_->CurrentControlScheme = E_ControlScheme::Controller;
    InMenu();
    events_->SetSelectedGameObject(engine::GameObject::Create("Label"));
    Input().SetDPad({1, 0});
    Frames(3);
    EXPECT_EQ(Selected()->name(), "Label");
}

TEST_F(MenuButtonsTest, WithoutAMenuControllerEscapeIsReportedAndPlayGoesOn) {
    game_->ThisMenuController.Reset();
    Tap(KeyCode::Escape);
    EXPECT_TRUE(log_.Contains("no MenuController"));
    EXPECT_EQ(game_->CurrentGameState, GameState::IsGame);
}

} // namespace
} // namespace brisal::test
