#pragma once
// SDL's events into the input layer, the same path an `--input` script takes: keys by their
// key codes, the mouse in screen pixels with the origin bottom-left (a locked pointer moves a
// virtual position by its motion, so the mouse axes still turn), the wheel, and the first game
// controller's sticks, triggers, directional pad and buttons (A, B, X, Y are joystick buttons
// 0..3, the shoulders 4 and 5, Back 6, Start 7). Closing the window asks the platform to quit,
// as the game's own quit does.

#include "engine/input/KeyCode.h"
#include "engine/math/Types.h"

#include <optional>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class InputModule;
class SdlWindow;

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Takes every pending event; `screenWidth` x `screenHeight` is the screen the game lays out.
    void Pump(InputModule& input, const SdlWindow& window, int screenWidth, int screenHeight);
    /// The key code of an SDL key; nullopt for keys the game has no code for.
    static std::optional<KeyCode> KeyOf(int sdlKey);

private:
    void Handle(const SDL_Event& event, InputModule& input, const SdlWindow& window, int screenWidth,
                int screenHeight);
    void OpenController(int index, InputModule& input);

    _SDL_GameController* controller_ = nullptr;
    bool started_ = false;
    Vector2 mouse_{0.0f, 0.0f};
    Vector2 dpad_{0.0f, 0.0f};
    Vector2 leftStick_{0.0f, 0.0f};
    Vector2 rightStick_{0.0f, 0.0f};
};

} // namespace engine
