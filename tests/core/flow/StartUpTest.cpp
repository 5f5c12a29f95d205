// The start-up path with and without a saved progression, the level changes and the GameState
// transitions they make, on the small flow data set.

#include "tests/core/flow/FlowFixture.h"

#include "abilities/markers/RovuzaLocations.h"
#include "abilities/atmosphere/WindFXManager.h"
#include "characters/hub/CharactersManager.h"
#include "core/flow/DontDestroyOnLoad.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Boots the game from different saves and follows the level changes from the first frame until
// play runs or the change is refused. Each test prepares the store before Boot, lets frames pass,
// then compares the GameManager's state, the active scene and the saved keys. Tests that need
// Continue or New Game first put the state on the main menu, because both are ignored on the title
// screen. The two tests that wipe the store also outlive the GameManager they started with, so
// they watch the old one through a Ref and go on with the new Instance.
class StartUpTest : public FlowTest {};

TEST_F(StartUpTest, FirstStartGoesStraightIntoTheIntroductionWithoutATitleScreen) {
    GameManager& gm = Boot();
    EXPECT_EQ(ActiveScene(), "1. MainMenu");
    EXPECT_EQ(gm.CurrentProgressionState, ProgressionState::Introduction);
    EXPECT_EQ(gm.CurrentGameState, GameState::IsLoading);
    EXPECT_TRUE(Menu().ContinueButton->interactable());
    EXPECT_TRUE(gm.IsLevelChangeRunning());

    // LateStart1 runs 0.1 s after the menu's first frame: no title screen while the load runs.
    bool sawTitle = false;
    // The condition is evaluated again and again during the run, and sawTitle keeps the first hit.
    // A title screen that came and went before play would be lost if the state were read only at
    // the end.
    bool inGame = RunFor(30, [&] {
        sawTitle = sawTitle || gm.CurrentGameState == GameState::IsTitleScreen;
        return gm.CurrentGameState == GameState::IsGame;
    });
    ASSERT_TRUE(inGame);
    EXPECT_FALSE(sawTitle);
    EXPECT_EQ(ActiveScene(), "2. Introduction");
    // The loading scene has to be gone by the time play runs, not just inactive.
    EXPECT_EQ(engine::SceneManager::GetSceneByName("0. Loading"), nullptr);
    EXPECT_FALSE(gm.IsLevelChangeRunning());

    // The characters stand at the region's start, saved as the player location.
    CharactersManager& hub = *CharactersManager::Instance;
    EXPECT_TRUE(hub.CharacterHolder->activeSelf());
    engine::Vector3 holder = hub.CharacterHolder->transform()->position();
    EXPECT_NEAR(holder.x, 2.0f, 1e-4f);
    EXPECT_NEAR(holder.z, 5.0f, 1e-4f);
    EXPECT_NEAR(Serializer::OnLoadVector3("PlayerLocation").x, 2.0f, 1e-4f);
    EXPECT_EQ(hub.CurrentCameraState, E_CameraStates::Reduze);
    EXPECT_EQ(static_cast<int>(WindFXManager::Instance->WindType), 0);
}

// The first three fields are written to the store before the boot, and continueOffered is what the
// Continue button must then show.
struct SavedStart {
    int progression;
    bool finishedIntroVideo;
    bool finishedGame;
    bool continueOffered;
};

class SavedStartTest : public FlowTest, public ::testing::WithParamInterface<SavedStart> {};

TEST_P(SavedStartTest, TheTitleScreenLeadsToTheMenuAndContinueIsOfferedOnlyWhenItMayBe) {
    const SavedStart& c = GetParam();
    Save("CurrentGameState", c.progression);
    Save("FinishedIntroVideo", c.finishedIntroVideo);
    Save("FinishedGame", c.finishedGame);
    GameManager& gm = Boot();
    Frames(12);
    // Booting to the menu must leave the saved progression as it was, also where Continue is not
    // offered.
    EXPECT_EQ(static_cast<int>(gm.CurrentProgressionState), c.progression);
    EXPECT_EQ(gm.CurrentGameState, GameState::IsTitleScreen);
    EXPECT_FALSE(gm.IsLevelChangeRunning());
    EXPECT_EQ(ActiveScene(), "1. MainMenu");
    EXPECT_EQ(Menu().ContinueButton->interactable(), c.continueOffered);
}

// Only the first row offers Continue. The second differs from it by the unfinished intro and the
// third by the finished game and a later region, so either flag alone is enough to withhold the
// button.
INSTANTIATE_TEST_SUITE_P(Saves, SavedStartTest,
                         ::testing::Values(SavedStart{3, true, false, true},   // a region reached
                                           SavedStart{3, false, false, false}, // intro never finished
                                           SavedStart{5, true, true, false},   // game finished
                                           SavedStart{1, true, true, false})); // saved by the end of the game

TEST_F(StartUpTest, ContinueLoadsTheSavedRegion) {
    Save("CurrentGameState", 4);
    Save("FinishedIntroVideo", true);
    GameManager& gm = Boot();
    Frames(12);
    // Set by hand in place of a key press, since OnGotoGame does nothing while the title screen is
    // up.
    gm.CurrentGameState = GameState::IsMainMenu;
    Menu().OnGotoGame();
    EXPECT_EQ(gm.CurrentGameState, GameState::IsLoading);
    ASSERT_TRUE(RunUntilInGame());
    EXPECT_EQ(ActiveScene(), "4. PinkHills");
    EXPECT_EQ(static_cast<int>(WindFXManager::Instance->WindType), 2);
    // From PinkHills on, Rovuza is shown instead of being restored from the new-game flags.
    EXPECT_TRUE(CharactersManager::Instance->RovuzaLocation->Rotator->activeSelf());
}

TEST_F(StartUpTest, ContinueAndNewGameAreIgnoredOnTheTitleScreen) {
    Save("CurrentGameState", 3);
    Save("FinishedIntroVideo", true);
    GameManager& gm = Boot();
    Frames(12);
    // An ASSERT, because in another state the two calls below could act and the rest would prove
    // nothing.
    ASSERT_EQ(gm.CurrentGameState, GameState::IsTitleScreen);
    Menu().OnGotoGame();
    Menu().OnGotoNewGame();
    Frames(2);
    EXPECT_EQ(gm.CurrentGameState, GameState::IsTitleScreen);
    EXPECT_FALSE(gm.IsLevelChangeRunning());
}

TEST_F(StartUpTest, NextLevelSavesTheProgressionAndStartsTheRegionAtItsStart) {
    GameManager& gm = Boot();
    ASSERT_TRUE(RunUntilInGame());
    // x = 7 differs from both region starts, 2 in the Introduction and 3 in Meadows, so a location
    // carried over from the old region would show in the last two checks.
    CharactersManager::Instance->CharacterHolder->transform()->SetPosition({7, 0, 7});
    CharactersManager::Instance->OnSavePlayerLocation();

    gm.OnLoadNextLevel();
    EXPECT_EQ(gm.CurrentGameState, GameState::IsLoading);
    // Progression and location are already saved when the call returns, before the scene has
    // loaded. The -9999 replaces the old region's location until the new region saves its own
    // start.
    EXPECT_EQ(Serializer::OnLoadInt("CurrentGameState"), 3);
    EXPECT_FLOAT_EQ(Serializer::OnLoadVector3("PlayerLocation").x, -9999.0f);
    ASSERT_TRUE(RunUntilInGame());
    EXPECT_EQ(ActiveScene(), "3. Meadows");
    EXPECT_NEAR(CharactersManager::Instance->CharacterHolder->transform()->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(Serializer::OnLoadVector3("PlayerLocation").x, 3.0f, 1e-4f);
}

TEST_F(StartUpTest, LevelChangesDuringALoadAreIgnoredSoTheProgressionAdvancesOnce) {
    GameManager& gm = Boot();
    ASSERT_TRUE(RunUntilInGame());
    gm.OnLoadNextLevel();
    // Half a second puts the following calls in the middle of the load instead of in the frame
    // that started it.
    Frames(30);
    gm.OnLoadNextLevel();
    gm.OnLoadPreviousLevel();
    gm.OnLoadCurrentLevel(true);
    gm.OnStartNewGame();
    // One warning for each of the four refused calls. Had any of them been taken, the progression
    // would no longer be Meadows.
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "ignored: a level change is running"), 4);
    EXPECT_EQ(gm.CurrentProgressionState, ProgressionState::Meadows);
    EXPECT_EQ(Serializer::OnLoadInt("CurrentGameState"), 3);
    ASSERT_TRUE(RunUntilInGame());
    EXPECT_EQ(ActiveScene(), "3. Meadows");
    // Once play runs, the next change is accepted again.
    gm.OnLoadNextLevel();
    EXPECT_EQ(gm.CurrentProgressionState, ProgressionState::PinkHills);
}

TEST_F(StartUpTest, LevelChangesThatFindNoSceneOrComeFromARegionAreRefused) {
    Save("CurrentGameState", 4);
    Save("FinishedIntroVideo", true);
    GameManager& gm = Boot();
    Frames(12);
    // From the main menu scene the same call with the same argument does load the saved region;
    // the refusal further down comes from being in a region already.
    gm.OnLoadCurrentLevel(false);
    ASSERT_TRUE(RunUntilInGame());
    ASSERT_EQ(ActiveScene(), "4. PinkHills");

    gm.OnLoadCurrentLevel(false); // from a region: nothing
    gm.OnLoadNextLevel();         // Beach is not in this build
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "no build scene for progression 5"), 1);
    // A missing scene must be noticed before anything changes: state, progression and the running
    // flag all stay as they were, so play simply goes on.
    EXPECT_EQ(gm.CurrentGameState, GameState::IsGame);
    EXPECT_EQ(gm.CurrentProgressionState, ProgressionState::PinkHills);
    EXPECT_FALSE(gm.IsLevelChangeRunning());
}

TEST_F(StartUpTest, ConfirmedNewGameStaysLoadingThroughTheWipeAndRestartsTheIntroduction) {
    Save("CurrentGameState", 3);
    Save("FinishedIntroVideo", true);
    // A key unrelated to the start-up, saved so that its absence later proves the store was wiped.
    Save("SomePuzzle_Solved", true);
    GameManager& gm = Boot();
    Frames(12);
    gm.CurrentGameState = GameState::IsMainMenu;
    Menu().OnGotoNewGame();
    EXPECT_EQ(gm.CurrentGameState, GameState::IsNewGameConfirmMenu);
    Menu().OnNewGame();

    // Until the old root is gone, nothing may see play (regions would save into the wiped store).
    engine::Ref<GameManager> old(&gm);
    bool sawGame = false;
    bool rebuilt = RunFor(10, [&] {
        if (old)
            sawGame = sawGame || old->CurrentGameState == GameState::IsGame;
        // Both halves are needed: the old manager must be gone and a new one registered, or the
        // checks below could run between the two.
        return !old && GameManager::Instance;
    });
    ASSERT_TRUE(rebuilt);
    EXPECT_FALSE(sawGame);
    EXPECT_EQ(SavedText().find("SomePuzzle_Solved"), std::string::npos);
    EXPECT_EQ(SavedText().find("CurrentGameState"), std::string::npos);
    EXPECT_EQ(engine::FindObjectsOfType<DontDestroyOnLoad>(true).size(), 1u);

    // The new root finds nothing saved and starts the Introduction by itself.
    ASSERT_TRUE(RunUntilInGame());
    EXPECT_EQ(ActiveScene(), "2. Introduction");
}

TEST_F(StartUpTest, TheEndOfTheGameStaysLoadingThroughTheWipeAndTheNextMenuOffersNoContinue) {
    GameManager& gm = Boot();
    ASSERT_TRUE(RunUntilInGame());
    Save("SomePuzzle_Solved", true);
    gm.OnEndGame();
    EXPECT_EQ(gm.CurrentGameState, GameState::IsLoading);
    // Through the wipe and its wait nothing may see play (regions would save into the wiped store).
    engine::Ref<GameManager> old(&gm);
    bool sawGame = false;
    // Stricter than the new-game test: any state other than IsLoading counts as a failure while
    // the old manager lives.
    ASSERT_TRUE(RunFor(10, [&] {
        if (old)
            sawGame = sawGame || old->CurrentGameState != GameState::IsLoading;
        return !old && GameManager::Instance;
    }));
    EXPECT_FALSE(sawGame);
    EXPECT_EQ(SavedText().find("SomePuzzle_Solved"), std::string::npos);
    // These two values are in the store after the wipe although the puzzle key is gone. They are
    // what makes the next boot stop at the title screen without Continue.
    EXPECT_EQ(Serializer::OnLoadInt("CurrentGameState"), 1);
    EXPECT_TRUE(Serializer::OnLoadBool("FinishedGame"));

    Frames(12);
    // gm belonged to the destroyed root, so the test binds a new reference to the manager that
    // replaced it.
    GameManager& next = *GameManager::Instance;
    EXPECT_EQ(next.CurrentGameState, GameState::IsTitleScreen);
    EXPECT_FALSE(Menu().ContinueButton->interactable());
    // New Game with nothing to continue clears the flags and starts at once.
    next.CurrentGameState = GameState::IsMainMenu;
    // No confirmation page comes up here, unlike the new game started over a save that can be
    // continued; the progression and the Continue button change within the call.
    Menu().OnGotoNewGame();
    EXPECT_FALSE(Serializer::OnLoadBool("FinishedGame"));
    EXPECT_EQ(next.CurrentProgressionState, ProgressionState::Introduction);
    EXPECT_TRUE(Menu().ContinueButton->interactable());
    ASSERT_TRUE(RunUntilInGame());
    EXPECT_EQ(ActiveScene(), "2. Introduction");
}

TEST_F(StartUpTest, ASecondRootRemovesItselfAndTheFirstStaysRegistered) {
    GameManager& gm = Boot();
    auto prefab = engine::Assets::Load<engine::Prefab>("DontDestroyOnLoad");
    ASSERT_TRUE(prefab);
    engine::Instantiate(*prefab);
    Frames(2);
    EXPECT_EQ(engine::FindObjectsOfType<DontDestroyOnLoad>(true).size(), 1u);
    EXPECT_EQ(GameManager::Instance.Get(), &gm);
    // The duplicate's removal must not clear the flag, since the first root still exists.
    EXPECT_TRUE(DontDestroyOnLoad::created);
}

} // namespace
} // namespace brisal::test
