#pragma once
// The credits' buttons: back to the main menu, quit, and open the credits' web page.

#include "engine/core/Component.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CreditButtonScript : public engine::Behaviour {
    ENGINE_COMPONENT(CreditButtonScript, engine::Behaviour)
public:
    /// The scene that opens the main menu when no game flow runs.
    static constexpr const char* kLoadingScene = "0. Loading";

    /// The web address of the link button.
    std::string URL;

    /// Field "URL"; handlers "BackToMenu", "QuitGame", "OpenCreditsLink".
    static void Reflect(engine::TypeBuilder<CreditButtonScript>& t);

    /// Back to the main menu through the game flow: the game ends as at the end of the roll. With
    /// no game flow (the scene opened alone) the loading scene is loaded, which opens the menu.
    static void ReturnToMenu();

    /// ReturnToMenu.
    void BackToMenu();
    /// Quits the application.
    void QuitGame();
    /// Opens URL in the platform's web browser.
    void OpenCreditsLink();
};

} // namespace brisal
