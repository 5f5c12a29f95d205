/*
 * Runs the menu as a state machine whose state lives in GameManager. The button handlers change
 * that state, move the focus or start a load, and Update reads the state each frame and fades the
 * canvas groups towards what it asks for. Pages therefore cross-fade over several frames, while
 * their input is switched at once. The options tabs work the same way on CurrentOptionsState,
 * which this component holds itself. Without a GameManager Update does nothing.
 */
#include "core/menus/MenuController.h"

#include "core/flow/GameManager.h"
#include "core/fronts/HubFront.h"
#include "core/save/Serializer.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(MenuController)

namespace {

// Interactable, blocking, alpha up.
void Show(engine::CanvasGroup* group, float rate) {
    if (!group)
        return;
    // Both flags go on with the first frame of the fade, so a page takes input while it is still
    // faint.
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    group->SetAlpha(group->alpha() + rate * engine::Time::deltaTime());
}

// Seen behind a confirmation: alpha up, no input.
void ShowInactive(engine::CanvasGroup* group, float rate) {
    if (!group)
        return;
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    group->SetAlpha(group->alpha() + rate * engine::Time::deltaTime());
}

// Input goes off with the first frame, so a page that is still fading out cannot be pressed.
void Hide(engine::CanvasGroup* group, float rate) {
    if (!group)
        return;
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    group->SetAlpha(group->alpha() - rate * engine::Time::deltaTime());
}

// The title screen keeps its own interaction settings.
void FadeAlpha(engine::CanvasGroup* group, float rate, bool up) {
    if (group)
        group->SetAlpha(group->alpha() + (up ? rate : -rate) * engine::Time::deltaTime());
}

// Matches a part of the name, so "1. MainMenu" counts; with no active scene the answer is false.
bool InMainMenuScene() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->name().find("MainMenu") != std::string::npos;
}

bool OnTitleScreen() {
    return GameManager::Instance && GameManager::Instance->CurrentGameState == GameState::IsTitleScreen;
}

void SetState(GameState state) {
    if (GameManager::Instance)
        GameManager::Instance->CurrentGameState = state;
}

} // namespace

// holdingDown is not registered, as it is only run-time state of the title screen.
void MenuController::Reflect(engine::TypeBuilder<MenuController>& t) {
    ENGINE_FIELD(CurrentOptionsState);
    ENGINE_FIELD(TitleScreenUI);
    ENGINE_FIELD(MenuUI);
    ENGINE_FIELD(MainMenuUI);
    ENGINE_FIELD(OptionsUI);
    ENGINE_FIELD(QuitConfirmUI);
    ENGINE_FIELD(NewGameConfirmUI);
    ENGINE_FIELD(GameUI);
    ENGINE_FIELD(menuAlphaSpeed);
    ENGINE_FIELD(ContinueButton);
    ENGINE_FIELD(NewGameButton);
    ENGINE_FIELD(GameSettingsButton);
    ENGINE_FIELD(YesConfirmButton);
    ENGINE_FIELD(YesQuitConfirmButton);
    ENGINE_FIELD(GameOptionsMenu);
    ENGINE_FIELD(ControlsOptionsMenu);
    ENGINE_FIELD(AudioOptionsMenu);
    ENGINE_FIELD(GraphicsOptionsMenu);
    ENGINE_FIELD(optionsMenuAlphaSpeed);
    ENGINE_HANDLER(OnGotoGame);
    ENGINE_HANDLER(OnGotoNewGame);
    ENGINE_HANDLER(OnNewGame);
    ENGINE_HANDLER(OnGotoMainMenu);
    ENGINE_HANDLER(OnGotoOptions);
    ENGINE_HANDLER(OnGotoQuitGame);
    ENGINE_HANDLER(OnQuitGame);
    ENGINE_HANDLER(OnGotoOptionsGame);
    ENGINE_HANDLER(OnGotoOptionsControls);
    ENGINE_HANDLER(OnGotoOptionsAudio);
    ENGINE_HANDLER(OnGotoOptionsGraphics);
    ENGINE_HANDLER(OnToggleContinueButton);
}

// An aspect of 16:9 is about 1.778 and stays unchanged. At 2.0 the divisor is 2.0 / 1.78 = 1.124,
// so a scale of 1 becomes about 0.89 and the wider screen does not enlarge the menu's share.
engine::Vector3 MenuController::LayoutScale(const engine::Vector3& scale, float aspect) {
    if (aspect <= 1.8f)
        return scale;
    float divisor = aspect / 1.78f;
    return engine::Vector3{scale.x / divisor, scale.y / divisor, 0.0f};
}

void MenuController::Start() {
    // A height of zero would make the division below meaningless, so the menu then keeps its
    // scale.
    if (!MenuUI || engine::Screen::height() <= 0)
        return;
    float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    engine::Transform* menu = MenuUI->transform();
    // The result is based on the current scale, so running this twice on a wide screen would
    // shrink the menu twice.
    menu->SetLocalScale(LayoutScale(menu->localScale(), aspect));
}

void MenuController::Update() {
    if (!GameManager::Instance)
        return;
    // Read once per frame: when UpdateTitleInput leaves the title screen, the pages follow on the
    // next frame.
    GameState state = GameManager::Instance->CurrentGameState;
    UpdatePages(state);
    if (state == GameState::IsTitleScreen)
        UpdateTitleInput();
    // Runs in every state, so the tabs keep following CurrentOptionsState even while the options
    // frame is hidden.
    UpdateOptionsPages();
}

void MenuController::UpdatePages(GameState state) {
    // At the default speed of 1.25 a full fade takes 1 / 1.25 = 0.8 seconds.
    const float rate = menuAlphaSpeed;
    // Only the menu as a whole and the game interface change here. The pages inside the menu keep
    // their alpha and input flags, and go on from there when the menu comes back.
    if (state == GameState::IsLoading || state == GameState::IsGame) {
        Hide(MenuUI, rate);
        Show(GameUI, rate);
        return;
    }
    Show(MenuUI, rate);
    Hide(GameUI, rate);
    switch (state) {
    case GameState::IsMainMenu:
        Show(MainMenuUI, rate);
        Hide(OptionsUI, rate);
        Hide(QuitConfirmUI, rate);
        Hide(NewGameConfirmUI, rate);
        FadeAlpha(TitleScreenUI, rate, false);
        break;
    case GameState::IsOptionsMenu:
        Show(OptionsUI, rate);
        Hide(MainMenuUI, rate);
        Hide(QuitConfirmUI, rate);
        Hide(NewGameConfirmUI, rate);
        FadeAlpha(TitleScreenUI, rate, false);
        break;
    case GameState::IsQuitConfirmMenu:
        Show(QuitConfirmUI, rate);
        // The main page stays visible behind the question, but its buttons must not react until
        // the question is answered.
        ShowInactive(MainMenuUI, rate);
        Hide(OptionsUI, rate);
        Hide(NewGameConfirmUI, rate);
        FadeAlpha(TitleScreenUI, rate, false);
        break;
    case GameState::IsNewGameConfirmMenu:
        Show(NewGameConfirmUI, rate);
        ShowInactive(MainMenuUI, rate);
        Hide(OptionsUI, rate);
        Hide(QuitConfirmUI, rate);
        FadeAlpha(TitleScreenUI, rate, false);
        break;
    case GameState::IsTitleScreen:
        // The main page is hidden below with its input off, so its buttons stay out of reach until
        // the title screen is left.
        FadeAlpha(TitleScreenUI, rate, true);
        Hide(MainMenuUI, rate);
        Hide(OptionsUI, rate);
        Hide(QuitConfirmUI, rate);
        Hide(NewGameConfirmUI, rate);
        break;
    // Other states show the menu frame and leave its pages as they were.
    default:
        break;
    }
}

void MenuController::UpdateTitleInput() {
    bool anyDown = engine::Input::anyKey() || engine::Input::touchCount() > 0;
    // Needs a press seen in an earlier frame: the press sets holdingDown, and the first frame with
    // no key and no touch opens the menu. With no press before it, an idle frame does nothing.
    if (!anyDown && holdingDown) {
        // The menu opens when the input is released, so the same press does not also hit a button.
        holdingDown = false;
        SetState(GameState::IsMainMenu);
        engine::Log::Info("[MenuController] Title screen left: IsMainMenu");
        // A Continue button that is missing or not interactable cannot take the focus, so New game
        // gets it.
        Select(ContinueButton && ContinueButton->interactable() ? ContinueButton.Get() : NewGameButton.Get());
    }
    if (anyDown)
        holdingDown = true;
}

void MenuController::UpdateOptionsPages() {
    // At the default speed of 4 a change of tab takes 1 / 4 = 0.25 seconds.
    const float rate = optionsMenuAlphaSpeed;
    // OptionsMenuState::None is not in the table, so with that value all four pages fade out.
    const std::pair<OptionsMenuState, engine::CanvasGroup*> pages[] = {
        {OptionsMenuState::GameOptions, GameOptionsMenu.Get()},
        {OptionsMenuState::ControlsOptions, ControlsOptionsMenu.Get()},
        {OptionsMenuState::AudioOptions, AudioOptionsMenu.Get()},
        {OptionsMenuState::GraphicsOptions, GraphicsOptionsMenu.Get()},
    };
    for (const auto& [page, group] : pages) {
        if (page == CurrentOptionsState)
            Show(group, rate);
        else
            Hide(group, rate);
    }
}

// A null button clears the selection; without a current event system nothing happens.
void MenuController::Select(engine::Button* button) {
    if (engine::EventSystem* events = engine::EventSystem::current())
        events->SetSelectedGameObject(button ? button->gameObject() : nullptr);
}

void MenuController::OnGotoGame() {
    if (OnTitleScreen())
        return;
    // The same button has two meanings. In the menu scene it asks GameManager to load the current
    // level and leaves the state to it; in any other scene the level is already there, so only the
    // state and the camera go back to play.
    if (InMainMenuScene()) {
        engine::Log::Info("[MenuController] Continue");
        if (GameManager::Instance)
            GameManager::Instance->OnLoadCurrentLevel(false);
    } else {
        SetState(GameState::IsGame);
        engine::Log::Info("[MenuController] Back to the game");
        Hub().StopIdleCinematic();
        Hub().SetCurrentCameraState(E_CameraStates::Reduze);
    }
    // No menu button keeps the focus once play goes on.
    Select(nullptr);
}

void MenuController::OnGotoNewGame() {
    if (OnTitleScreen())
        return;
    // The button's interactable flag doubles as the test for a saved game, so it must be kept up
    // to date through OnToggleContinueButton. A missing button counts as no saved game and skips
    // the question.
    if (ContinueButton && ContinueButton->interactable()) {
        SetState(GameState::IsNewGameConfirmMenu);
        engine::Log::Info("[MenuController] New game: a game is saved, asking first");
        Select(YesConfirmButton);
        return;
    }
    engine::Log::Info("[MenuController] New game: nothing to continue, starting the Introduction");
    // Both flags are cleared before OnStartGame, so the new game does not begin with the marks of
    // a finished one.
    Serializer::OnSave("FinishedIntroVideo", false);
    Serializer::OnSave("FinishedGame", false);
    if (GameManager::Instance)
        GameManager::Instance->OnStartGame();
}

void MenuController::OnNewGame() {
    engine::Log::Info("[MenuController] New game confirmed");
    // GameManager keeps the state at IsLoading until the wipe has ended.
    if (GameManager::Instance)
        GameManager::Instance->OnStartNewGame();
    // From here on there is a game to continue, so the next press of New game asks first.
    if (ContinueButton)
        ContinueButton->SetInteractable(true);
}

void MenuController::OnGotoMainMenu() {
    if (Hub().HasHub() && Hub().CurrentControlScheme() == E_ControlScheme::Controller)
        Hub().ShowConsoleCursor();
    SetState(GameState::IsMainMenu);
    engine::Log::Info("[MenuController] Main menu");
    Select(ContinueButton);
}

void MenuController::OnGotoOptions() {
    SetState(GameState::IsOptionsMenu);
    engine::Log::Info("[MenuController] Options");
    // Set on every opening, so the tab used last time is not remembered.
    CurrentOptionsState = OptionsMenuState::GameOptions;
    Select(GameSettingsButton);
}

void MenuController::OnGotoQuitGame() {
    SetState(GameState::IsQuitConfirmMenu);
    engine::Log::Info("[MenuController] Quit: asking first");
    Select(YesQuitConfirmButton);
}

void MenuController::OnQuitGame() {
    engine::Log::Info("[MenuController] Quit");
    engine::Platform::Quit();
}

void MenuController::OnGotoOptionsGame() {
    // The tab handlers only store the choice; UpdateOptionsPages does the fading in the next
    // Update.
    CurrentOptionsState = OptionsMenuState::GameOptions;
}

void MenuController::OnGotoOptionsControls() {
    CurrentOptionsState = OptionsMenuState::ControlsOptions;
}

void MenuController::OnGotoOptionsAudio() {
    CurrentOptionsState = OptionsMenuState::AudioOptions;
}

void MenuController::OnGotoOptionsGraphics() {
    CurrentOptionsState = OptionsMenuState::GraphicsOptions;
}

void MenuController::OnToggleContinueButton(bool value) {
    if (!ContinueButton)
        return;
    // With `value` false the focus is not moved, even if it is on this button.
    ContinueButton->SetInteractable(value);
    if (value)
        Select(ContinueButton);
}

} // namespace brisal
