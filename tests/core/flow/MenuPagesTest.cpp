// The menu pages shown for each game state, the options pages, the title-screen input and the
// menu layout on wide screens.

#include "tests/core/flow/FlowFixture.h"

#include "engine/input/InputModule.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisal::test {
namespace {

// Boots the game, drives the menu by game state, by key or by its OnGoto methods, and reads back
// canvas groups, focus and state. The parameterised test sets one state per row and compares seven
// canvas groups, in a fixed order, with the change listed for each. The other booted tests begin
// at the title screen and follow one path through the pages. Fades and key input need frames to
// take effect, while the state and focus set by an OnGoto call are read straight after it. The
// layout test needs no boot, because it calls a static function with plain numbers.
enum class Page { Rises, RisesInactive, Falls, Untouched };

struct PageRow {
    GameState state;
    // TitleScreenUI, MainMenuUI, OptionsUI, QuitConfirmUI, NewGameConfirmUI, MenuUI, GameUI
    std::vector<Page> pages;
};

class MenuPagesTest : public FlowTest, public ::testing::WithParamInterface<PageRow> {
protected:
    // The order here is a contract: PageRow::pages and the names array in the test are matched to
    // it by index alone, so a group added or moved here has to change in all three places and in
    // every row.
    std::vector<engine::CanvasGroup*> Groups() {
        MenuController& m = Menu();
        return {m.TitleScreenUI,    m.MainMenuUI, m.OptionsUI, m.QuitConfirmUI,
                m.NewGameConfirmUI, m.MenuUI,     m.GameUI};
    }
};

using P = Page;

TEST_P(MenuPagesTest, EachStateShowsItsPages) {
    const PageRow& row = GetParam();
    // A saved region and a finished intro video make the boot stop at the title screen. With
    // nothing saved the game would start loading the Introduction and change state by itself.
    Save("CurrentGameState", 3);
    Save("FinishedIntroVideo", true);
    GameManager& gm = Boot();
    Frames(12);
    // Half-visible, with sentinel interaction flags, so every direction and change shows.
    for (engine::CanvasGroup* g : Groups()) {
        // Starting halfway leaves room on both sides: a step of 0.25 ends at 0.75 or 0.25, so
        // neither end of the range cuts it short and a rise, a fall and no change stay distinct.
        g->SetAlpha(0.5f);
        g->interactable = true;
        g->blocksRaycasts = true;
    }
    // The title group gets the opposite sentinel. Its flag has to be false at the end of each row,
    // so a rise that also switched interaction on would be caught.
    Menu().TitleScreenUI->interactable = false;
    gm.CurrentGameState = row.state;
    Frames(12); // 0.2 s at 1.25/s: ±0.25

    std::vector<engine::CanvasGroup*> groups = Groups();
    const char* names[] = {"TitleScreenUI",    "MainMenuUI", "OptionsUI", "QuitConfirmUI",
                           "NewGameConfirmUI", "MenuUI",     "GameUI"};
    for (size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(names[i]);
        engine::CanvasGroup* g = groups[i];
        switch (row.pages[i]) {
        case P::Rises:
            EXPECT_NEAR(g->alpha(), 0.75f, 0.01f);
            break;
        case P::RisesInactive:
            EXPECT_NEAR(g->alpha(), 0.75f, 0.01f);
            EXPECT_FALSE(g->interactable);
            EXPECT_FALSE(g->blocksRaycasts);
            break;
        case P::Falls:
            EXPECT_NEAR(g->alpha(), 0.25f, 0.01f);
            break;
        // Exact equality is meant here: a group that moved even one frame's worth, about 0.02,
        // would fail.
        case P::Untouched:
            EXPECT_FLOAT_EQ(g->alpha(), 0.5f);
            break;
        }
        bool title = i == 0;
        if (title) { // the title screen changes its alpha only
            EXPECT_FALSE(g->interactable);
        } else if (row.pages[i] == P::Rises) {
            EXPECT_TRUE(g->interactable && g->blocksRaycasts);
        } else if (row.pages[i] == P::Falls) {
            EXPECT_FALSE(g->interactable || g->blocksRaycasts);
        }
    }
}

// On the two confirmation states the main menu rises but takes no input, so it stays visible
// behind the question. While loading and in play the first five groups keep their values, and the
// change is made by MenuUI falling and GameUI rising. The last argument names each case after its
// state, so a state may appear in one row only, as GoogleTest needs unique names.
INSTANTIATE_TEST_SUITE_P(
    States, MenuPagesTest,
    ::testing::Values(
        PageRow{GameState::IsMainMenu,
                {P::Falls, P::Rises, P::Falls, P::Falls, P::Falls, P::Rises, P::Falls}},
        PageRow{GameState::IsOptionsMenu,
                {P::Falls, P::Falls, P::Rises, P::Falls, P::Falls, P::Rises, P::Falls}},
        PageRow{GameState::IsQuitConfirmMenu,
                {P::Falls, P::RisesInactive, P::Falls, P::Rises, P::Falls, P::Rises, P::Falls}},
        PageRow{GameState::IsNewGameConfirmMenu,
                {P::Falls, P::RisesInactive, P::Falls, P::Falls, P::Rises, P::Rises, P::Falls}},
        PageRow{GameState::IsTitleScreen,
                {P::Rises, P::Falls, P::Falls, P::Falls, P::Falls, P::Rises, P::Falls}},
        PageRow{GameState::IsLoading,
                {P::Untouched, P::Untouched, P::Untouched, P::Untouched, P::Untouched, P::Falls, P::Rises}},
        PageRow{GameState::IsGame,
                {P::Untouched, P::Untouched, P::Untouched, P::Untouched, P::Untouched, P::Falls, P::Rises}}),
    [](const ::testing::TestParamInfo<PageRow>& row) { return engine::EnumName(row.param.state); });

class MenuTest : public FlowTest {
protected:
    // Uses EXPECT for the title check because ASSERT returns without a value and so cannot be used
    // in a function that returns a reference. A test therefore runs on even if the title screen
    // was not reached.
    GameManager& BootToTitle() {
        Save("CurrentGameState", 3);
        Save("FinishedIntroVideo", true);
        GameManager& gm = Boot();
        Frames(12);
        EXPECT_EQ(gm.CurrentGameState, GameState::IsTitleScreen);
        return gm;
    }
    // Gives null both when there is no event system and when nothing is selected.
    static engine::GameObject* Selected() {
        return engine::EventSystem::current() ? engine::EventSystem::current()->currentSelectedGameObject()
                                              : nullptr;
    }
};

TEST_F(MenuTest, TheOptionsPageOfTheCurrentTabIsShownAndTheOthersHidden) {
    GameManager& gm = BootToTitle();
    gm.CurrentGameState = GameState::IsMainMenu;
    Menu().OnGotoOptions();
    EXPECT_EQ(gm.CurrentGameState, GameState::IsOptionsMenu);
    EXPECT_EQ(Menu().CurrentOptionsState, OptionsMenuState::GameOptions);
    EXPECT_EQ(Selected(), Menu().GameSettingsButton->gameObject());
    Menu().OnGotoOptionsAudio();
    // At 4/s half a second allows a change of 2.0, twice the full range, so each page has reached
    // exactly 0 or 1 whatever alpha it started from.
    Frames(30); // 0.5 s at 4/s
    EXPECT_FLOAT_EQ(Menu().AudioOptionsMenu->alpha(), 1.0f);
    EXPECT_TRUE(Menu().AudioOptionsMenu->interactable);
    for (engine::CanvasGroup* other :
         {Menu().GameOptionsMenu.Get(), Menu().ControlsOptionsMenu.Get(), Menu().GraphicsOptionsMenu.Get()}) {
        EXPECT_FLOAT_EQ(other->alpha(), 0.0f);
        EXPECT_FALSE(other->interactable);
    }
    // Leaving the options keeps the tab; the pages then hide behind the options frame.
    Menu().OnGotoMainMenu();
    EXPECT_EQ(Menu().CurrentOptionsState, OptionsMenuState::AudioOptions);
    EXPECT_EQ(gm.CurrentGameState, GameState::IsMainMenu);
}

TEST_F(MenuTest, AHeldKeyLeavesTheTitleScreenOnlyWhenReleased) {
    GameManager& gm = BootToTitle();
    auto& input = engine::InputModule::Current();
    input.PressKey(engine::KeyCode::Space);
    // Half a second with the key down shows that neither the press nor the holding leaves the
    // title screen.
    Frames(30);
    EXPECT_EQ(gm.CurrentGameState, GameState::IsTitleScreen);
    input.ReleaseKey(engine::KeyCode::Space);
    Frames(2);
    EXPECT_EQ(gm.CurrentGameState, GameState::IsMainMenu);
    EXPECT_EQ(Selected(), Menu().ContinueButton->gameObject());
}

TEST_F(MenuTest, WithoutContinueTheTitleScreenFocusesNewGame) {
    Save("CurrentGameState", 3); // the intro video never finished: no Continue
    GameManager& gm = Boot();
    Frames(12);
    ASSERT_FALSE(Menu().ContinueButton->interactable());
    auto& input = engine::InputModule::Current();
    input.PressKey(engine::KeyCode::Return);
    // The press and the release are given separate frames, so the menu sees the key go down before
    // it sees it come up.
    Frames(2);
    input.ReleaseKey(engine::KeyCode::Return);
    Frames(2);
    EXPECT_EQ(gm.CurrentGameState, GameState::IsMainMenu);
    EXPECT_EQ(Selected(), Menu().NewGameButton->gameObject());
}

TEST_F(MenuTest, TheConfirmationPagesTakeTheFocusAndPauseReturnsToPlayInARegion) {
    GameManager& gm = BootToTitle();
    gm.CurrentGameState = GameState::IsMainMenu;
    Menu().OnGotoQuitGame();
    EXPECT_EQ(gm.CurrentGameState, GameState::IsQuitConfirmMenu);
    EXPECT_EQ(Selected(), Menu().YesQuitConfirmButton->gameObject());
    // Each confirmation page is entered from the main menu, so the test steps back before asking
    // for the next one.
    Menu().OnGotoMainMenu();
    Menu().OnGotoNewGame();
    EXPECT_EQ(gm.CurrentGameState, GameState::IsNewGameConfirmMenu);
    EXPECT_EQ(Selected(), Menu().YesConfirmButton->gameObject());
    Menu().OnGotoMainMenu();

    // Continue from the main menu scene loads; from the pause menu in a region it resumes play.
    Menu().OnGotoGame();
    ASSERT_TRUE(RunUntilInGame());
    Menu().OnGotoMainMenu();
    EXPECT_EQ(gm.CurrentGameState, GameState::IsMainMenu);
    Menu().OnGotoGame();
    // The state is IsGame straight after the call, with no frames run and no IsLoading between,
    // which tells resuming from loading.
    EXPECT_EQ(gm.CurrentGameState, GameState::IsGame);
    EXPECT_EQ(Selected(), nullptr);
}

TEST(MenuLayoutTest, WideScreensShrinkTheMenu) {
    struct Case {
        float width, height;
        engine::Vector3 expected;
    };
    // The expected divisor for 2400x1080: the aspect 2.222 over 1.78 gives 1.248, so x goes from 1
    // to about 0.801 and y from 2 to about 1.602. The expected z is 0, not a scaled 3. Up to and
    // including 1.8 all three components come back unchanged.
    const float k = (2400.0f / 1080.0f) / 1.78f; // ≈ 1.248
    const Case cases[] = {
        {2400, 1080, {1.0f / k, 2.0f / k, 0.0f}},
        {1920, 1080, {1.0f, 2.0f, 3.0f}}, // 1.778 is not above 1.8
        {1944, 1080, {1.0f, 2.0f, 3.0f}}, // 1.8 exactly
    };
    for (const Case& c : cases) {
        engine::Vector3 scale = MenuController::LayoutScale({1.0f, 2.0f, 3.0f}, c.width / c.height);
        EXPECT_NEAR(scale.x, c.expected.x, 1e-4f) << c.width;
        EXPECT_NEAR(scale.y, c.expected.y, 1e-4f) << c.width;
        EXPECT_NEAR(scale.z, c.expected.z, 1e-4f) << c.width;
    }
}

} // namespace
} // namespace brisal::test
