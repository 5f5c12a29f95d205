#pragma once
// The game-controller device the input library reports: two sticks, a directional pad, two
// triggers, two bumpers and four action buttons, each with its value this frame and whether it
// was pressed or released in this frame. The face and shoulder buttons are the joystick buttons
// (Action1..4 = JoystickButton0..3, bumpers 4 and 5, Back 6, Command 7), so both views agree.

#include "engine/math/Types.h"

#include <string>

namespace engine {

/// One button or analog control.
class InputControl {
public:
    /// 0..1 (buttons are 0 or 1).
    float value() const { return value_; }
    /// Held in this frame.
    bool IsPressed() const { return value_ > 0.0f; }
    /// Went down in this frame.
    bool WasPressed() const { return IsPressed() && !lastPressed_; }
    /// Went up in this frame.
    bool WasReleased() const { return !IsPressed() && lastPressed_; }
    /// Held in the previous frame.
    bool LastState() const { return lastPressed_; }
    /// Reads as true while held.
    explicit operator bool() const { return IsPressed(); }

    /// The input layer's frame step: the current state becomes the previous one.
    void BeginFrame() { lastPressed_ = IsPressed(); }
    /// Sets this frame's value.
    void Set(float v) { value_ = v; }

private:
    float value_ = 0.0f;
    bool lastPressed_ = false;
};

/// A stick or pad: x right, y up, each -1..1.
class TwoAxisInputControl {
public:
    /// Both axes.
    Vector2 Value() const { return value_; }
    /// -1..1, right positive.
    float X() const { return value_.x; }
    /// -1..1, up positive.
    float Y() const { return value_.y; }
    /// Pushed in any direction.
    bool IsPressed() const { return value_.x != 0.0f || value_.y != 0.0f; }
    /// Pushed in this frame after resting.
    bool WasPressed() const { return IsPressed() && !lastPressed_; }

    /// The current state becomes the previous one.
    void BeginFrame() { lastPressed_ = IsPressed(); }
    /// Sets both axes, each clamped to -1..1.
    void Set(Vector2 v);

private:
    Vector2 value_{0, 0};
    bool lastPressed_ = false;
};

class InputDevice {
public:
    /// The device's name ("None" until a controller reports itself).
    std::string name = "None";
    /// A controller is connected (any controller input attaches one).
    bool attached = false;

    /// Sticks and directional pad.
    TwoAxisInputControl LeftStick;
    TwoAxisInputControl RightStick;
    TwoAxisInputControl DPad;
    /// Analog triggers, 0..1.
    InputControl LeftTrigger;
    InputControl RightTrigger;
    /// Shoulder buttons (joystick buttons 4 and 5).
    InputControl LeftBumper;
    InputControl RightBumper;
    /// Face buttons (joystick buttons 0..3).
    InputControl Action1;
    InputControl Action2;
    InputControl Action3;
    InputControl Action4;
    /// Back / select.
    InputControl Back;
    /// Start / menu.
    InputControl Command;

    /// Directional pad as separate buttons.
    bool DPadLeft() const { return DPad.X() < 0; }
    bool DPadRight() const { return DPad.X() > 0; }
    bool DPadUp() const { return DPad.Y() > 0; }
    bool DPadDown() const { return DPad.Y() < 0; }

    /// The button of a name ("Action1", "LeftBumper", "Command", ...); null when unknown.
    InputControl* FindButton(std::string_view button);
    /// Every control's current state becomes its previous one.
    void BeginFrame();
};

/// The game-controller library's entry point.
class InputManager {
public:
    /// The device the player used last (a device named "None" when no controller is attached).
    static InputDevice& ActiveDevice();
};

} // namespace engine
