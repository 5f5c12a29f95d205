#pragma once
// The named axes and buttons of the input settings: which keys and which device control feed
// each, and how key axes are smoothed (GetAxis) or read raw (GetAxisRaw).
//
//   Horizontal        A / LeftArrow (-), D / RightArrow (+), controller left stick x
//   Vertical          S / DownArrow (-), W / UpArrow (+), controller left stick y
//   Mouse X, Mouse Y  pointer movement this frame (pixels x 0.1)
//   Mouse ScrollWheel wheel movement this frame (x 0.1)
//   CameraHorizontal  controller right stick x;  CameraVertical: right stick y
//   DPadX, DPadY      controller directional pad
//   Triggers          right trigger minus left trigger
//
//   Submit  Return, KeypadEnter, JoystickButton0    Cancel  Escape, JoystickButton1
//   Jump    Space, JoystickButton3                  Fire1   LeftControl, Mouse0, JoystickButton0
//   Fire2   LeftAlt, Mouse1, JoystickButton1        Fire3   LeftShift, Mouse2, JoystickButton2

#include "engine/input/KeyCode.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The device value an axis reads besides its keys.
enum class AxisSource {
    None,
    MouseX,
    MouseY,
    ScrollWheel,
    LeftStickX,
    LeftStickY,
    RightStickX,
    RightStickY,
    DPadX,
    DPadY,
    Triggers
};

struct AxisDefinition {
    /// The name game code asks for.
    std::string name;
    /// Keys giving -1 and +1 (the positive ones win when both are held).
    std::vector<KeyCode> negative;
    std::vector<KeyCode> positive;
    /// The device value added to the keys.
    AxisSource source = AxisSource::None;
    /// Units per second the smoothed key value moves toward its target.
    float sensitivity = 3.0f;
    /// Units per second it falls back to 0 once the keys are released.
    float gravity = 3.0f;
    /// Pressing the opposite key jumps to 0 first.
    bool snap = true;
    /// Device values within this distance of 0 read as 0.
    float deadZone = 0.0f;
    /// Scale of the device value (mouse axes).
    float scale = 1.0f;
    /// Key and device values are limited to -1..1 (not for mouse movement).
    bool clamp = true;
};

struct ButtonDefinition {
    /// The name game code asks for.
    std::string name;
    /// Any of these holds the button.
    std::vector<KeyCode> keys;
};

class InputAxes {
public:
    /// The default settings listed at the top of this file.
    static const std::vector<AxisDefinition>& Axes();
    /// The named buttons.
    static const std::vector<ButtonDefinition>& Buttons();
    /// The axis or button of that name; null when there is none.
    static const AxisDefinition* FindAxis(std::string_view name);
    /// The button of that name; null when there is none.
    static const ButtonDefinition* FindButton(std::string_view name);
};

} // namespace engine
