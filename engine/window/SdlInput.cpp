/*
 * Turns SDL's event queue into calls on the input layer. Pump drains the queue and hands each
 * event to Handle, which scales mouse coordinates from window units to screen pixels and
 * translates keys and buttons through KeyOf and ButtonOf. SDL reports a stick one axis at a time
 * and the directional pad one button at a time, so the object remembers the last vectors and sends
 * them whole. It holds at most one controller, opened on an added event and closed on its removal
 * or in the destructor.
 */
#include "engine/window/SdlInput.h"

#include "engine/base/Log.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Platform.h"
#include "engine/window/SdlWindow.h"

#include <SDL.h>

#include <cmath>

namespace engine {

namespace {

// Maps SDL's signed 16-bit range to -1..1. The lowest value, -32768, divides to slightly below -1,
// which is why the result is clamped. Values past the dead zone are not rescaled: 4000 gives about
// 0.122 and reads 0, while 5000 gives about 0.153 and passes as it is.
float Axis(Sint16 value) {
    // A small dead zone, so a resting stick reads 0.
    const float v = static_cast<float>(value) / 32767.0f;
    return std::abs(v) < 0.15f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

// Numbers the buttons that travel as joystick key codes. The directional pad is absent because
// Handle takes it before asking here; a button without a number gives nullopt and is ignored.
std::optional<int> ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return 0;
    case SDL_CONTROLLER_BUTTON_B:
        return 1;
    case SDL_CONTROLLER_BUTTON_X:
        return 2;
    case SDL_CONTROLLER_BUTTON_Y:
        return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return 5;
    case SDL_CONTROLLER_BUTTON_BACK:
        return 6;
    case SDL_CONTROLLER_BUTTON_START:
        return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return 9;
    default:
        return std::nullopt;
    }
}

} // namespace

// A failure here is only a warning: keyboard and mouse events still work without the controller
// subsystem. SDL counts subsystem starts, so started_ records whether this object owes the
// matching quit.
SdlInput::SdlInput() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_)
        Log::Warning("[Window] No game controllers: {}", SDL_GetError());
}

// The controller is closed before its subsystem is quit, since the handle belongs to that
// subsystem.
SdlInput::~SdlInput() {
    if (controller_)
        SDL_GameControllerClose(controller_);
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<KeyCode> SdlInput::KeyOf(int key) {
    // Letters, digits and the printable keys share their codes with ASCII.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9))
        return static_cast<KeyCode>(key);
    // Keys whose two codes follow no shared run are paired one by one. Keypad 0 is here because
    // SDL numbers it after keypad 9, outside the 1..9 run handled below.
    switch (key) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_PAUSE:
        return KeyCode::Pause;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_QUOTE:
        return KeyCode::Quote;
    case SDLK_COMMA:
        return KeyCode::Comma;
    case SDLK_MINUS:
        return KeyCode::Minus;
    case SDLK_PERIOD:
        return KeyCode::Period;
    case SDLK_SLASH:
        return KeyCode::Slash;
    case SDLK_SEMICOLON:
        return KeyCode::Semicolon;
    case SDLK_EQUALS:
        return KeyCode::Equals;
    case SDLK_LEFTBRACKET:
        return KeyCode::LeftBracket;
    case SDLK_BACKSLASH:
        return KeyCode::Backslash;
    case SDLK_RIGHTBRACKET:
        return KeyCode::RightBracket;
    case SDLK_BACKQUOTE:
        return KeyCode::BackQuote;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_KP_0:
        return KeyCode::Keypad0;
    case SDLK_KP_PERIOD:
        return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE:
        return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY:
        return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS:
        return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS:
        return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS:
        return KeyCode::KeypadEquals;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    default:
        break;
    }
    // Both sides number these keys in a row, so the offset carries over: keypad 3 is SDLK_KP_1 + 2
    // and becomes Keypad1 + 2. The KeyCode values must stay consecutive for this and for the
    // function keys below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    return std::nullopt;
}

// The index is SDL's device index, which is what an added event carries. While one controller is
// held, further ones are ignored; after it is removed, the next added event can fill the place.
void SdlInput::OpenController(int index, InputModule& input) {
    if (controller_ || !SDL_IsGameController(index))
        return;
    controller_ = SDL_GameControllerOpen(index);
    if (!controller_)
        return;
    // SDL may return null for a controller it has no name for, hence the fallback, here and in the
    // log line.
    const char* name = SDL_GameControllerName(controller_);
    input.SetDeviceName(name ? name : "Controller");
    Log::Info("[Window] Game controller '{}' connected", name ? name : "Controller");
}

// Runs until the queue is empty, so several presses and releases can reach the input layer in one
// call, in the order SDL queued them.
void SdlInput::Pump(InputModule& input, const SdlWindow& window, int screenWidth, int screenHeight) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event, input, window, screenWidth, screenHeight);
}

void SdlInput::Handle(const SDL_Event& e, InputModule& input, const SdlWindow& window, int screenWidth,
                      int screenHeight) {
    // Mouse events come in window units while the game lays out in screen pixels. With a 1280x720
    // window and a 1920x1080 screen both factors are 1.5, so an event at (640, 180) becomes (960,
    // 810), its height counted from the bottom. The lower bound of 1 avoids dividing by zero.
    int windowWidth = 1, windowHeight = 1;
    window.WindowSize(windowWidth, windowHeight);
    const float sx = static_cast<float>(screenWidth) / static_cast<float>(std::max(windowWidth, 1));
    const float sy = static_cast<float>(screenHeight) / static_cast<float>(std::max(windowHeight, 1));
    switch (e.type) {
    case SDL_QUIT:
        // Once a quit has been asked for, further close events neither log nor ask again.
        if (!Platform::quitRequested()) {
            Log::Info("[Window] The window was closed");
            Platform::Quit();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key makes SDL send repeated key-down events; dropping them leaves one press per
        // physical press.
        if (e.key.repeat == 0)
            if (auto key = KeyOf(e.key.keysym.sym))
                e.type == SDL_KEYDOWN ? input.PressKey(*key) : input.ReleaseKey(*key);
        break;
    case SDL_MOUSEMOTION:
        // In relative mode the pointer is locked, so motion is added up and the position may run
        // outside the screen. Otherwise the absolute position replaces it. Both branches turn y
        // around, as SDL counts it downward.
        if (SDL_GetRelativeMouseMode())
            mouse_ += Vector2(static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sy);
        else
            mouse_ = Vector2(static_cast<float>(e.motion.x) * sx,
                             static_cast<float>(windowHeight - e.motion.y) * sy);
        input.SetMousePosition(mouse_);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL counts left 1, middle 2, right 3, while the input layer gets left 0, right 1, middle
        // 2. Other buttons shift down by one, so SDL's 4 becomes 3; results outside 0..6 are
        // dropped.
        const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                           : e.button.button == SDL_BUTTON_RIGHT ? 1
                           : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                  : e.button.button - 1;
        if (button < 0 || button > 6)
            break;
        e.type == SDL_MOUSEBUTTONDOWN ? input.PressMouseButton(button) : input.ReleaseMouseButton(button);
        break;
    }
    case SDL_MOUSEWHEEL:
        // The precise value keeps the fractions of a step that smooth wheels and touchpads report.
        input.ScrollWheel(e.wheel.preciseY);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        OpenController(e.cdevice.which, input);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // A removed event carries the instance id, not the device index of the added event, so it
        // is compared with the id of the open controller. Removing another controller changes
        // nothing.
        if (controller_ &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
            // No more axis or pad events will come from this controller, so the directions are
            // centred here; otherwise a stick held while unplugging would keep steering.
            input.SetStick(true, Vector2(0.0f));
            input.SetStick(false, Vector2(0.0f));
            input.SetDPad(Vector2(0.0f));
            Log::Info("[Window] Game controller disconnected");
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        // An event holds one axis only, so the other half of the stick comes from the stored
        // vector. The dead zone therefore works on each axis alone, not on the stick's length.
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            leftStick_.x = Axis(e.caxis.value);
            input.SetStick(true, leftStick_);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            leftStick_.y = -Axis(e.caxis.value); // SDL's y grows downward
            input.SetStick(true, leftStick_);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            rightStick_.x = Axis(e.caxis.value);
            input.SetStick(false, rightStick_);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            rightStick_.y = -Axis(e.caxis.value);
            input.SetStick(false, rightStick_);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // A trigger rests at 0 and only grows, so negative values are cut off.
            input.SetTrigger(true, std::max(0.0f, Axis(e.caxis.value)));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            input.SetTrigger(false, std::max(0.0f, Axis(e.caxis.value)));
            break;
        default:
            break;
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        const float v = down ? 1.0f : 0.0f;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            // A release clears the axis only if it still points that way. Hold left, then press
            // right: x goes from -1 to 1, and letting go of left leaves it at 1. Letting go of
            // right then gives 0.
            dpad_.y = down ? v : (dpad_.y > 0 ? 0.0f : dpad_.y);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            dpad_.y = down ? -v : (dpad_.y < 0 ? 0.0f : dpad_.y);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            dpad_.x = down ? -v : (dpad_.x < 0 ? 0.0f : dpad_.x);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            dpad_.x = down ? v : (dpad_.x > 0 ? 0.0f : dpad_.x);
            break;
        default:
            if (auto button = ButtonOf(e.cbutton.button))
                down ? input.PressKey(JoystickButtonKey(*button)) : input.ReleaseKey(JoystickButtonKey(*button));
            // Ordinary buttons leave here, as the pad's vector has not changed and need not be
            // sent again.
            return;
        }
        input.SetDPad(dpad_);
        break;
    }
    default:
        break;
    }
}

} // namespace engine
