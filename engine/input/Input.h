#pragma once
// Reading input as game code does: keys, mouse, named axes and buttons, touches. Values belong
// to the current frame of the current engine (see InputModule for how they are fed).

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Types.h"

#include <string>
#include <string_view>

namespace engine {

/// A named axis looked up once, for code that reads it every frame: a read by name looks the
/// name up each time. An unknown name reads as 0 with the same one error as a read by name.
class AxisId {
public:
    explicit AxisId(std::string_view name);

private:
    friend class Input;
    std::string name_;
    int index_ = -1; // in InputAxes::Axes(); -1 when no axis has the name
};

class Input {
public:
    /// Held this frame.
    static bool GetKey(KeyCode key);
    /// Went down this frame.
    static bool GetKeyDown(KeyCode key);
    /// Went up this frame.
    static bool GetKeyUp(KeyCode key);
    /// Any key or mouse button is held.
    static bool anyKey();
    /// Any key or mouse button went down this frame.
    static bool anyKeyDown();

    /// Mouse button 0 (left), 1 (right), 2 (middle) ... held / down / up this frame.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pointer position in pixels, origin bottom-left (z is 0).
    static Vector3 mousePosition();
    /// Wheel movement this frame (y: away from the user is positive).
    static Vector2 mouseScrollDelta();
    /// Whether a mouse is present (always in headless runs).
    static bool mousePresent() { return true; }

    /// A named axis with its keys smoothed over time (-1..1 for keys and sticks).
    static float GetAxis(std::string_view axis);
    static float GetAxis(const AxisId& axis);
    /// A named axis with its keys as -1, 0 or 1.
    static float GetAxisRaw(std::string_view axis);
    /// A named button ("Submit", "Cancel", "Jump", "Fire1", ...) held / down / up this frame.
    static bool GetButton(std::string_view button);
    static bool GetButtonDown(std::string_view button);
    static bool GetButtonUp(std::string_view button);

    /// Whether every finger is reported (true by default). When off, only the finger that has been
    /// down longest is reported, so touchCount() is 0 or 1.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool value);
    /// Fingers on the screen this frame.
    static int touchCount();
    /// Finger `index` (0..touchCount-1); a default touch with an error when out of range.
    static Touch GetTouch(int index);
    /// Whether the device has a touch screen (touch events from scripts work regardless).
    static bool touchSupported() { return true; }
};

} // namespace engine
