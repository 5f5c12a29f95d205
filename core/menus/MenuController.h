#pragma once
// The front-end and pause menu on the persistent root: shows its pages from the game state held by
// GameManager and changes that state when the player presses its buttons.

#include "core/flow/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

namespace engine {
class Button;
class CanvasGroup;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MenuController : public engine::Behaviour {
    ENGINE_COMPONENT(MenuController, engine::Behaviour)
public:
    /// The options page shown.
    OptionsMenuState CurrentOptionsState = OptionsMenuState::None;
    /// Title screen.
    engine::Ref<engine::CanvasGroup> TitleScreenUI;
    /// The whole menu.
    engine::Ref<engine::CanvasGroup> MenuUI;
    /// The main page (the pause menu in a region).
    engine::Ref<engine::CanvasGroup> MainMenuUI;
    /// The options frame.
    engine::Ref<engine::CanvasGroup> OptionsUI;
    /// The quit confirmation.
    engine::Ref<engine::CanvasGroup> QuitConfirmUI;
    /// The new-game confirmation.
    engine::Ref<engine::CanvasGroup> NewGameConfirmUI;
    /// The in-game interface.
    engine::Ref<engine::CanvasGroup> GameUI;
    /// Alpha change per second of the pages.
    float menuAlphaSpeed = 1.25f;
    /// Focused on entering the main page; interactable only when a saved game exists.
    engine::Ref<engine::Button> ContinueButton;
    /// Focused on entering the main page when there is nothing to continue.
    engine::Ref<engine::Button> NewGameButton;
    /// Focused on entering the options.
    engine::Ref<engine::Button> GameSettingsButton;
    /// Focused on entering the new-game confirmation.
    engine::Ref<engine::Button> YesConfirmButton;
    /// Focused on entering the quit confirmation.
    engine::Ref<engine::Button> YesQuitConfirmButton;
    /// The four options pages.
    engine::Ref<engine::CanvasGroup> GameOptionsMenu;
    engine::Ref<engine::CanvasGroup> ControlsOptionsMenu;
    engine::Ref<engine::CanvasGroup> AudioOptionsMenu;
    engine::Ref<engine::CanvasGroup> GraphicsOptionsMenu;
    /// Alpha change per second of the options pages.
    float optionsMenuAlphaSpeed = 4.0f;
    /// An input is held on the title screen.
    bool holdingDown = false;

    /// Every field above; the button operations as handlers of the same names.
    static void Reflect(engine::TypeBuilder<MenuController>& t);

    /// Continue: the saved game from the main menu scene, or back to play from the pause menu.
    void OnGotoGame();
    /// New game: the confirmation when a saved game exists, else a game starts at once.
    void OnGotoNewGame();
    /// Confirmed new game: wipes the progress and restarts.
    void OnNewGame();
    /// Back to the main page (also the pause input during play).
    void OnGotoMainMenu();
    /// Opens the options on the game page.
    void OnGotoOptions();
    /// Opens the quit confirmation.
    void OnGotoQuitGame();
    /// Quits the application.
    void OnQuitGame();
    /// The options tabs.
    void OnGotoOptionsGame();
    void OnGotoOptionsControls();
    void OnGotoOptionsAudio();
    void OnGotoOptionsGraphics();
    /// Continue interactable = `value`; when true the focus moves to it.
    void OnToggleContinueButton(bool value);

    /// The menu scale for a screen of `aspect` (width / height): x and y divided by aspect / 1.78
    /// above 1.8, z 0 then; unchanged otherwise.
    static engine::Vector3 LayoutScale(const engine::Vector3& scale, float aspect);

protected:
    void Start() override;
    void Update() override;

private:
    void UpdatePages(GameState state);
    void UpdateTitleInput();
    void UpdateOptionsPages();
    static void Select(engine::Button* button);
};

} // namespace brisal
